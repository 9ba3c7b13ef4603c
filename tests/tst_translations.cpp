// SPDX-License-Identifier: MIT
// The game speaks Russian whatever the system's language: its own texts are Russian, and Qt's
// texts (a text box's context menu) come from Qt's Russian translation. CTest runs this under the C
// and the English locale.
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// The visible words of a menu or button text: without the access-key mark and the shortcut after
// the tab ("&Копировать\tCtrl+C" is "Копировать").
QString words(QString text)
{
    text = text.section(u'\t', 0, 0);
    text.remove(u'&');
    return text.trimmed();
}

bool isRussian(const QString &text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    return text.contains(cyrillic) && !text.contains(latin);
}

QStringList contextMenuTexts(QLineEdit *edit)
{
    QStringList texts;
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << words(action->text());
    }
    return texts;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theSystemLocaleIsNotRussian();
    void textBoxMenuIsRussian();
    void dialogsAreRussian();
};

void TestTranslations::initTestCase()
{
    QVERIFY2(Application::installQtRussian(*qApp), "Qt's Russian translation (qt6-translations-l10n) is not installed");
}

void TestTranslations::theSystemLocaleIsNotRussian()
{
    // Otherwise this test would prove nothing.
    QVERIFY(QLocale::system().language() != QLocale::Russian);
}

void TestTranslations::textBoxMenuIsRussian()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("50"));
    const QStringList texts = contextMenuTexts(&edit);
    QVERIFY(texts.size() >= 6); // undo, redo, cut, copy, paste, delete, select all
    for (const QString &text : texts)
        QVERIFY2(isRussian(text), qPrintable(text));
}

void TestTranslations::dialogsAreRussian()
{
    QtDialogs dialogs;
    QStringList seen;
    const auto collect = [&seen] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            seen << words(button->text());
        if (auto *edit = dialog->findChild<QLineEdit *>())
            seen << contextMenuTexts(edit);
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    QTimer::singleShot(0, collect);
    dialogs.messageBox(QStringLiteral("Поздравляем!!! Вы угадали число, хотите еще поиграть?"), 68, QStringLiteral("Запрос к игроку:"));
    QTimer::singleShot(0, collect);
    dialogs.messageBox(QStringLiteral("Вы угадали число 0 раз(а)"), 0, QStringLiteral("До встречи..."));
    QTimer::singleShot(0, collect);
    dialogs.inputBox(QStringLiteral("Введите число от 1 до 100:"), QStringLiteral("Игра 'Брамбуля'"));

    QVERIFY(seen.contains(QStringLiteral("Да")) && seen.contains(QStringLiteral("Нет")));
    QVERIFY(seen.contains(QStringLiteral("ОК")) && seen.contains(QStringLiteral("Отмена")));
    for (const QString &text : seen)
        QVERIFY2(isRussian(text), qPrintable(text));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
