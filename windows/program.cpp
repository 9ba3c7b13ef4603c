// SPDX-License-Identifier: MIT
#include "windows/program.h"

#include "platform/application.h"
#include "windows/form1.h"

#include <QApplication>

Program::Program(QApplication &app)
{
    Application::prepare(app);
    // The program ends when no window is loaded.
    QObject::connect(&m_runtime, &Runtime::allUnloaded, &app, &QCoreApplication::quit);
    m_runtime.load<Form1>();
}
