// SPDX-License-Identifier: MIT
#include "windows/program.h"

#include "platform/application.h"
#include "windows/form1.h"

Program::Program(QApplication &app)
{
    Application::prepare(app);
    m_runtime.load<Form1>();
}
