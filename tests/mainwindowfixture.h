// SPDX-License-Identifier: MIT
// The main window's tests: the program's start-up on the real message and input boxes (answered
// with tests/dialogdriver.h) and the scripted random generator and clock, and what the dialogs of
// a series show as the driver notes it.
#pragma once

#include "dialogdriver.h"
#include "platform/application.h"
#include "seriestexts.h"
#include "windowfixture.h"
#include "windows/form1.h"
#include "windows/form3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTest>

using namespace SeriesTexts;

inline const QString label7Design =
    QStringLiteral("Если вы угадаете число, то увидите прикол. Если снова угадаете, увидите новый прикол и т.д.");

inline void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QString inputSeen(const QString &label5 = QString(), const QString &label1 = QString(), const QString &label2 = QString())
{
    return QStringList{inputTitle, inputPrompt, QStringLiteral("ОК,Отмена"), label5, label1, label2}.join(QLatin1Char('|'));
}

inline QString boxSeen(const QString &title, const QString &text, const QString &buttons, const QString &label5 = QString(),
                const QString &label1 = QString(), const QString &label2 = QString())
{
    return QStringList{title, text, buttons, label5, label1, label2}.join(QLatin1Char('|'));
}

inline QString summarySeen(int wins)
{
    return boxSeen(summaryTitle, summaryText(QString::number(wins)),
                   QStringLiteral("ОК"));
}

// A random value that draws the secret number s (1..100) or the saying row r (1..125).
inline float secretValue(int s) { return (s - 0.5f) / 100.0f; }
inline float sayingValue(int r) { return (r - 0.5f) / 125.0f; }

class MainWindowFixture : public WindowFixture
{
public:
    MainWindowFixture()
        : WindowFixture(Boxes::Real)
    {
    }

    // As the program does at start.
    static void prepareApplication()
    {
        Application::prepare(*qApp);
        QLocale::setDefault(QLocale::c());
    }

    void start()
    {
        random.values.clear();
        clock.hours.clear();
        clock.minutes.clear();
        clock.seconds.clear();
        clock.queries.clear();
        WindowFixture::start();
    }

    // The start-up, then the splash window's button, as the player sees it: the main window is
    // then visible and active.
    bool startAndHandOver()
    {
        form1 = runtime->load<Form1>();
        Form3 *splash = runtime->loaded<Form3>();
        if (!form1 || !splash)
            return false;
        auto *start = splash->findChild<QAbstractButton *>(QStringLiteral("Command1"));
        if (!start)
            return false;
        start->click();
        processDeferredDeletes();
        if (!form1->isVisible() || runtime->loaded<Form3>())
            return false;
        form1->activateWindow();
        return QTest::qWaitForWindowActive(form1);
    }

    template<class T>
    T *control(const char *name) const
    {
        return form1 ? form1->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    QString labelText(const char *name) const { return control<QLabel>(name)->text(); }

    QPointer<Form1> form1;
};
