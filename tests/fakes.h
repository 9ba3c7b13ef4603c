// SPDX-License-Identifier: MIT
// Scripted stand-ins for what the world supplies to the game: dialogs, random values, the clock
// and the main window's fields. They share one log, so that a test can check the order of
// dialogs and field writes exactly as a player would see them.
#pragma once

#include "core/maindisplay.h"
#include "services/services.h"

#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTest>

struct EventLog
{
    QStringList entries;
    void add(const QString &entry) { entries.append(entry); }
};

// Answers input boxes with queued texts and Yes/No boxes with queued results; an OK-only box has
// one answer and takes none from the script. Running out of script answers is a test failure;
// the fake then answers so that the series ends (empty text, No), so a faulty series cannot loop
// for ever.
class ScriptedDialogs final : public Dialogs
{
public:
    explicit ScriptedDialogs(EventLog &log)
        : m_log(log)
    {
    }

    QQueue<QString> typed;
    QQueue<int> answers;
    bool ranOut = false;

    int messageBox(const QString &text, int style, const std::optional<QString> &title = {}) override
    {
        m_log.add(QStringLiteral("box(%1|%2|%3)").arg(text).arg(style).arg(title.value_or(QStringLiteral("<none>"))));
        if (style == MsgBox::OkOnly)
            return MsgBox::Ok;
        if (answers.isEmpty()) {
            ranOut = true;
            return MsgBox::No;
        }
        return answers.dequeue();
    }

    QString inputBox(const QString &prompt, const QString &title) override
    {
        m_log.add(QStringLiteral("input(%1|%2)").arg(prompt, title));
        if (typed.isEmpty()) {
            ranOut = true;
            return QString();
        }
        return typed.dequeue();
    }

private:
    EventLog &m_log;
};

// Hands out queued values; after the queue is empty it gives 0. Reseeds are logged.
class ScriptedRandom final : public RandomSource
{
public:
    explicit ScriptedRandom(EventLog *log = nullptr)
        : m_log(log)
    {
    }

    QQueue<float> values;
    int reseeds = 0;
    int taken = 0;

    void reseed() override
    {
        ++reseeds;
        if (m_log)
            m_log->add(QStringLiteral("reseed"));
    }

    float next() override
    {
        ++taken;
        return values.isEmpty() ? 0.0f : values.dequeue();
    }

private:
    EventLog *m_log;
};

// Each component query takes the next reading from its own queue and is logged in turn.
class ScriptedClock final : public Clock
{
public:
    QQueue<int> hours, minutes, seconds;
    QStringList queries;

    int hour() override { return take(hours, QStringLiteral("hour")); }
    int minute() override { return take(minutes, QStringLiteral("minute")); }
    int second() override { return take(seconds, QStringLiteral("second")); }

private:
    int take(QQueue<int> &queue, const QString &name)
    {
        queries.append(name);
        return queue.isEmpty() ? 0 : queue.dequeue();
    }
};

class RecordingDisplay final : public MainDisplay
{
public:
    explicit RecordingDisplay(EventLog &log)
        : m_log(log)
    {
    }

    QString Text1 = QStringLiteral("0");
    QString Label5, Label1, Label2, Label7;

    QString text1() const override { return Text1; }
    void setText1(const QString &text) override { write(Text1, QStringLiteral("Text1"), text); }
    void setLabel5(const QString &caption) override { write(Label5, QStringLiteral("Label5"), caption); }
    void setLabel1(const QString &caption) override { write(Label1, QStringLiteral("Label1"), caption); }
    void setLabel2(const QString &caption) override { write(Label2, QStringLiteral("Label2"), caption); }
    void setLabel7(const QString &caption) override { write(Label7, QStringLiteral("Label7"), caption); }

private:
    void write(QString &field, const QString &name, const QString &value)
    {
        field = value;
        m_log.add(name + QLatin1Char('=') + value);
    }

    EventLog &m_log;
};
