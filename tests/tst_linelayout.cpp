// SPDX-License-Identifier: MIT
// The long labels whose captions hold runs of blanks in place of line breaks, laid out as the label
// itself lays them out: at its own font and width, with Qt's word wrap. For each label the table
// says which piece of its caption begins each line and which pieces may run over more than one.
// CTest runs this at scale 1 and again with QT_SCALE_FACTOR=2.
#include "generated/appinfo.h"
#include "platform/application.h"
#include "platform/labeltext.h"
#include "windows/form2.h"
#include "windows/form5.h"
#include "windows/form6.h"
#include "infotexts.h"
#include "textfit.h"
#include "windowfixture.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextLayout>

namespace {

enum class Window { About, Rules, History };

// One line of a label as it should come out: the pieces on it, joined as in the caption, and how
// many lines of the label they may take (more than one: a paragraph wrapped at the label's width).
struct Line
{
    QString text;
    int fewest = 1;
    int most = 1;
    bool emptyLinesBefore = false; // whether empty lines may come before it
};

// The height of the laid-out caption, as the label stacks its lines.
int laidOutHeight(const QLabel *label)
{
    return label->fontMetrics()
        .boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text())
        .height();
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Line)

class TestLineLayout : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { start(); }
    void cleanup() { stop(); }

    void linesComeOutAsDescribed_data();
    void linesComeOutAsDescribed();
    void everyGlyphIsPainted_data();
    void everyGlyphIsPainted();

private:
    QLabel *label(Window window);
};

void TestLineLayout::initTestCase()
{
    // As the program does at start: the window font.
    Application::prepare(*qApp);
}

QLabel *TestLineLayout::label(Window window)
{
    switch (window) {
    case Window::About:
        return control<QLabel>(runtime->show<Form2>(), "lblDescription");
    case Window::Rules:
        return control<QLabel>(runtime->show<Form5>(), "Label1");
    case Window::History:
        return control<QLabel>(runtime->show<Form6>(), "Label1");
    }
    return nullptr;
}

void TestLineLayout::linesComeOutAsDescribed_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QSize>("size"); // the label's design size in logical pixels
    QTest::addColumn<int>("captionLength");
    QTest::addColumn<QList<Line>>("lines");

    const QString email = QString::fromUtf8(AppInfo::email);
    QTest::newRow("about: credit, contact, tool and closing line")
        << Window::About << QSize(195, 59)
        << int(QStringLiteral("Автор программы:").size() + 2 + AppInfo::author().size() + 9 +
               QStringLiteral("Пишите на:").size() + 1 + email.size() + 14 + QStringLiteral("Сделано на C++ и Qt 6").size() + 2 +
               QStringLiteral("Распространяется бесплатно !!!").size())
        << QList<Line>{
               {QStringLiteral("Автор программы:") + blanks(2) + AppInfo::author()},
               {QStringLiteral("Пишите на:") + blanks(1) + email},
               {QStringLiteral("Сделано на C++ и Qt 6")},
               {QStringLiteral("Распространяется бесплатно !!!")},
           };

    QTest::newRow("rules: a wrapped paragraph, then two postscripts") << Window::Rules << QSize(249, 137) << 503
        << QList<Line>{
               {QStringLiteral("Компьютер загадывает число от 1 до 100, и вы должны за 7 попыток его угадать. "
                               "Если вы угадываете, появляется прикол и т.д.  "
                               "Когда вам надоест играть, компьютер сообщит количество угаданных чисел. "
                               "Вообще игра очень простая, наслаждайтесь."),
                2, 100},
               {QStringLiteral("P.S. Приколы выбираются произвольно.    Автор.")},
               {QStringLiteral("P.S. Секретная кнопка => Номер версии :))"), 1, 1, true},
           };

    QTest::newRow("history: a line for each piece, the sixth on two") << Window::History << QSize(297, 249) << 1392
        << QList<Line>{
               {QStringLiteral("Версия 1.0  (09.11.2001)")},
               {QStringLiteral("+ Первые наброски")},
               {QStringLiteral("Версия 2.5  (11.11.2001)")},
               {QStringLiteral("+ Доработанная до ума игрушка")},
               {QStringLiteral("Версия 3.х.х  (хх.12.2001)")},
               {QStringLiteral("+ В этих версия исправлена ошибка в загадывании числа + Много разных добавлений"), 2, 2},
               {QStringLiteral("Версия 4.0  (31.12.2001)")},
               {QStringLiteral("+ Новогодняя версия")},
               {QStringLiteral("+ Исправлены все найденные ошибки")},
               {QStringLiteral("+ Стало намного больше приколов")},
               {QStringLiteral("Версия 4.1  (20.03.2002)")},
               {QStringLiteral("+ Приколов стало ровно 100")},
               {QStringLiteral("Версия 4.2  (15.04.2002)")},
               {QStringLiteral("+ Увеличено окно программы")},
               {QStringLiteral("+ Немного улучшен интерфейс")},
               {QStringLiteral("+ Приколов стало еще больше")},
               {QStringLiteral("Версия 4.3  (24.04.2002)")},
               {QStringLiteral("+ Исправлены все ошибки")},
           };
}

void TestLineLayout::linesComeOutAsDescribed()
{
    QFETCH(Window, window);
    QFETCH(QSize, size);
    QFETCH(int, captionLength);
    QFETCH(QList<Line>, lines);

    // The caption as the window builds it, piece by piece with its runs of blanks; the
    // information-window tests check that the label shows these pieces.
    const QList<LabelText::Piece> pieces = window == Window::About   ? InfoTexts::description()
                                           : window == Window::Rules ? InfoTexts::rules()
                                                                     : InfoTexts::history();
    QCOMPARE(LabelText::caption(pieces).size(), captionLength);

    const QLabel *shown = label(window);
    QVERIFY(shown);
    QCOMPARE(shown->size(), size);
    const QStringList laidOut = shownLines(shown);
    const QString all = QStringLiteral("\nlaid out at %1 px, %2 px wide, scale %3:\n")
                            .arg(QFontInfo(shown->font()).pixelSize())
                            .arg(shown->contentsRect().width())
                            .arg(shown->devicePixelRatioF())
        + laidOut.join(QLatin1Char('\n'));

    qsizetype next = 0;
    for (const Line &line : lines) {
        if (line.emptyLinesBefore) {
            while (next < laidOut.size() && laidOut[next].isEmpty())
                ++next;
        }
        QVERIFY2(next < laidOut.size(), qPrintable(QStringLiteral("no line for \"%1\"").arg(line.text) + all));
        // The piece begins a line of its own, at the label's left edge.
        QVERIFY2(laidOut[next].startsWith(line.text.left(qMin(line.text.size(), laidOut[next].size()))),
                 qPrintable(QStringLiteral("\"%1\" does not begin a line").arg(line.text) + all));
        if (line.most == 1) {
            QVERIFY2(laidOut[next] == line.text,
                     qPrintable(QStringLiteral("\"%1\" is not a line of its own").arg(line.text) + all));
            ++next;
            continue;
        }
        // A wrapped paragraph: its words over whole lines.
        QString gathered;
        int taken = 0;
        while (next < laidOut.size() && gathered.size() < line.text.simplified().size()) {
            gathered = (gathered + QLatin1Char(' ') + laidOut[next++]).simplified();
            ++taken;
        }
        QVERIFY2(gathered == line.text.simplified(),
                 qPrintable(QStringLiteral("\"%1\" comes out as \"%2\"").arg(line.text, gathered) + all));
        QVERIFY2(taken >= line.fewest && taken <= line.most,
                 qPrintable(QStringLiteral("\"%1\" takes %2 lines").arg(line.text).arg(taken) + all));
    }
    QVERIFY2(next == laidOut.size(), qPrintable(QStringLiteral("lines left over") + all));
    // All of them within the label.
    QVERIFY2(laidOutHeight(shown) <= shown->contentsRect().height(),
             qPrintable(QStringLiteral("%1 px of lines in %2 px").arg(laidOutHeight(shown)).arg(shown->contentsRect().height())));
}

void TestLineLayout::everyGlyphIsPainted_data()
{
    QTest::addColumn<Window>("window");
    QTest::newRow("about") << Window::About;
    QTest::newRow("rules") << Window::Rules;
    QTest::newRow("history") << Window::History;
}

void TestLineLayout::everyGlyphIsPainted()
{
    // Each character of the caption, painted by a label of the caption's font alone on a white
    // ground, leaves ink: the font engine draws a glyph for it, where the layout keeps room for
    // one. (A glyph drawn blank reads as a gap, or as the end of the line cut off.)
    QFETCH(Window, window);
    const QLabel *shown = label(window);
    QVERIFY(shown);
    QString characters;
    for (const QChar ch : shown->text()) {
        if (!ch.isSpace() && !characters.contains(ch))
            characters.append(ch);
    }
    QVERIFY(!characters.isEmpty());

    QLabel one;
    one.setTextFormat(Qt::PlainText);
    one.setFont(shown->font());
    one.setMargin(0);
    one.setIndent(0);
    QPalette palette = one.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    one.setPalette(palette);
    one.setAutoFillBackground(true);
    one.resize(shown->height(), shown->height());
    QString blank;
    for (const QChar ch : std::as_const(characters)) {
        one.setText(ch);
        const QImage image = one.grab().toImage().convertToFormat(QImage::Format_RGB32);
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y) {
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = image.pixel(x, y) != qRgb(255, 255, 255);
        }
        if (!inked)
            blank.append(ch);
    }
    QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("painted blank at %1 px (%2): \"%3\"")
                                             .arg(QFontInfo(shown->font()).pixelSize())
                                             .arg(QFontInfo(shown->font()).family(), blank)));
}

QTEST_MAIN(TestLineLayout)
#include "tst_linelayout.moc"
