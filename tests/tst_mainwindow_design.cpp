// SPDX-License-Identifier: MIT
// The main window as designed: client area, window flags, cursors, colours, focus, and captions
// and sayings that fit their controls.
#include "mainwindowfixture.h"

#include "core/sayings.h"
#include "generated/appinfo.h"
#include "platform/captionframe.h"
#include "textfit.h"

#include <QHash>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

// Holds the main window to its design: geometry, flags, cursors, colours, focus and text that
// fits. A test puts the window in form1, through startAndHandOver where it must be on the screen,
// or through loadMainWindow where it can stay hidden. The functions ending in _data fill the table
// for the test of the same name, which Qt Test runs once per row, with init and cleanup around
// each run. The fit tests rely on inkOf and fitsIn, and the last test checks inkOf against the
// pixels a real label paints.
class TestMainWindowDesign : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void clientAreaUnderTheMenuBar();
    void windowCannotBeResizedOrMaximised();
    void crosshairOnlyOnTheWindowBackground_data();
    void crosshairOnlyOnTheWindowBackground();
    void coloursAsDesigned();
    void noVisibleControlTakesTheFocus();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void everySayingFitsTheSayingField_data();
    void everySayingFitsTheSayingField();
    void fitMeasureAgreesWithWhatTheLabelPaints();
};

void TestMainWindowDesign::clientAreaUnderTheMenuBar()
{
    QVERIFY(startAndHandOver());
    auto *frame1 = control<CaptionFrame>("Frame1");
    // The client area is reached as the parent of Frame1, so this test depends on Frame1 standing
    // directly in it.
    QWidget *client = frame1->parentWidget();
    auto *bar = form1->findChild<QMenuBar *>();
    QVERIFY(client && client != form1);

    QCOMPARE(client->size(), QSize(344, 200));
    // This is the client area's corner on the screen, not the window's. With a menu bar 21 pixels
    // high, the window's own contents would begin at y = 49 - 21 = 28.
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(3, 49));
    // The menu bar takes its own height above the client area, not part of it.
    QVERIFY(bar->height() > 0);
    // The bar must end exactly where the client area begins, with no gap or overlap. Its height is
    // left open, since it follows the style and the font.
    QCOMPARE(bar->geometry(), QRect(0, 0, 344, client->y()));
    QCOMPARE(form1->size(), QSize(344, 200 + bar->height()));

    // Twips become pixels, and a control in a frame stands relative to the frame's corner.
    QCOMPARE(frame1->geometry(), QRect(8, 8, 329, 89));
    // mapTo adds up the offsets of the parents in between: Frame2 at 8,104 and the label at 8,16
    // inside it give 16,120.
    QCOMPARE(control<QLabel>("Label7")->mapTo(client, QPoint(0, 0)), QPoint(16, 120));
    QCOMPARE(control<QLabel>("Label1")->geometry(), QRect(168, 56, 153, 23));
}

void TestMainWindowDesign::windowCannotBeResizedOrMaximised()
{
    form1 = loadMainWindow<Form1>(*runtime);
    const Qt::WindowFlags flags = form1->windowFlags();
    QCOMPARE(form1->windowType(), Qt::Window); // a task-bar button of its own, no tool window
    QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                            | Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
    // Equal minimum and maximum sizes are what fix the size; the flags above only deal with the
    // title bar.
    QCOMPARE(form1->minimumSize(), form1->maximumSize());
    QCOMPARE(form1->windowTitle(), AppInfo::title());
    // The literal pins the text itself. The comparison before it would also pass if the generated
    // title and the window were wrong in the same way.
    QCOMPARE(form1->windowTitle(), QStringLiteral("Игра \"Брамбуля\""));
    QVERIFY(!form1->windowIcon().isNull());
    // Both sides are brought to one format first, because images with equal pixels in different
    // formats do not compare equal.
    QCOMPARE(form1->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(QStringLiteral(":/icon.xpm")).convertToFormat(QImage::Format_ARGB32));
}

void TestMainWindowDesign::crosshairOnlyOnTheWindowBackground_data()
{
    // Each value must be a key of the hash of points in the test. A key missing there would yield
    // the point 0,0, which lies in the menu bar.
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("shape");
    QTest::newRow("window background left of the frames") << "background" << int(Qt::CrossCursor);
    QTest::newRow("between the two frames") << "between" << int(Qt::CrossCursor);
    QTest::newRow("inside Frame1, off its labels") << "Frame1" << int(Qt::ArrowCursor);
    QTest::newRow("on Label5") << "Label5" << int(Qt::ArrowCursor);
    QTest::newRow("on Label7") << "Label7" << int(Qt::ArrowCursor);
    QTest::newRow("on the menu bar") << "menu" << int(Qt::ArrowCursor);
}

void TestMainWindowDesign::crosshairOnlyOnTheWindowBackground()
{
    QFETCH(QString, where);
    QFETCH(int, shape);
    form1 = loadMainWindow<Form1>(*runtime);
    const QWidget *client = control<CaptionFrame>("Frame1")->parentWidget();
    // The client area's y equals the menu bar's height, so the points below are client positions
    // moved down by it. Label5 is hit at 8 + 144 + 10 = 162 across and 8 + 16 + 10 = 34 down: the
    // frame's corner, the label's corner, then ten pixels in.
    const int menuHeight = client->y();
    // Points of the window, in its own coordinates.
    const QHash<QString, QPoint> points{
        {"background", QPoint(3, menuHeight + 100)},
        {"between", QPoint(170, menuHeight + 100)},
        {"Frame1", QPoint(170, menuHeight + 8 + 40)},
        {"Label5", QPoint(8 + 144 + 10, menuHeight + 8 + 16 + 10)},
        {"Label7", QPoint(8 + 8 + 100, menuHeight + 104 + 16 + 20)},
        {"menu", QPoint(300, menuHeight / 2)},
    };
    // childAt gives the deepest child at the point, so a hit on a label yields the label and not
    // the frame around it. It works on a window not yet shown.
    QWidget *under = form1->childAt(points.value(where));
    QVERIFY(under);
    // The three other rows name a place and not a control, so for them only the cursor is checked.
    if (where != QLatin1String("background") && where != QLatin1String("between") && where != QLatin1String("menu"))
        QCOMPARE(under->objectName(), where);
    // A widget with no cursor of its own reports its parent's. The rows for frames and labels
    // therefore fail if the cross of the background is passed down to them.
    QCOMPARE(int(under->cursor().shape()), shape);
}

void TestMainWindowDesign::coloursAsDesigned()
{
    QVERIFY(startAndHandOver());
    const QWidget *client = control<CaptionFrame>("Frame1")->parentWidget();
    // The sample points are widget coordinates. They match pixels of the grabbed image only at a
    // device pixel ratio of 1.
    const QImage window = form1->grab().toImage();
    const int top = client->y();
    // Written in the byte order named below, this colour is &H00C00000: C0 is the blue byte, green
    // and red are zero.
    const QColor darkBlue(0, 0, 0xC0);
    // &H00BBGGRR: the window is dark blue, not dark red.
    QCOMPARE(window.pixelColor(3, top + 100), darkBlue);
    QCOMPARE(window.pixelColor(8 + 160, top + 8 + 80), QColor(Qt::black)); // inside Frame1
    QCOMPARE(window.pixelColor(8 + 160, top + 104 + 85), darkBlue);      // inside Frame2, below Label7
    QCOMPARE(window.pixelColor(8 + 144 + 30, top + 8 + 16 + 18), QColor(0xFF, 0xFF, 0xC0)); // in Label5

    // Text colours are read from the palette, since smoothing mixes the edge pixels of a glyph
    // with the colour behind it.
    const auto text = [&](const char *name) { return control<QLabel>(name)->palette().color(QPalette::WindowText); };
    QCOMPARE(text("Label5"), QColor(0x00, 0x40, 0x00));
    QCOMPARE(text("Label2"), QColor(0xC0, 0x00, 0xC0));
    QCOMPARE(text("Label1"), QColor(0x00, 0x00, 0xC0));
    QCOMPARE(text("Label7"), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(text("Label4"), QColor(0xFF, 0xFF, 0x00));
    // The back of Label4 is the platform's button-text colour.
    QCOMPARE(control<QLabel>("Label4")->palette().color(QPalette::Window),
             QApplication::palette("QPushButton").color(QPalette::ButtonText));
    QCOMPARE(control<CaptionFrame>("Frame1")->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void TestMainWindowDesign::noVisibleControlTakesTheFocus()
{
    QVERIFY(startAndHandOver());
    for (QWidget *widget : form1->findChildren<QWidget *>()) {
        // isVisibleTo asks whether a control would show along with the window, so the hidden text
        // fields that serve as stores are passed over. The menu bar and the menus are left out of
        // the rule.
        if (!widget->isVisibleTo(form1) || qobject_cast<QMenuBar *>(widget) || qobject_cast<QMenu *>(widget))
            continue;
        // NoFocus shuts out both Tab and the mouse, so neither can move the keyboard away from the
        // window.
        QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));
    }
    // Shown and active, the window gives the keyboard focus to none of its controls.
    QWidget *focus = QApplication::focusWidget();
    // No focus widget at all is accepted too, so the pointer is tested before its name is used in
    // the message.
    QVERIFY2(!focus || focus == form1, qPrintable(focus ? focus->objectName() : QString()));
}

void TestMainWindowDesign::captionsFitTheirControls_data()
{
    QTest::addColumn<QString>("name");
    // A null text keeps the caption from the design. Any other string replaces it, even an empty
    // one, because the test asks isNull and not isEmpty.
    QTest::addColumn<QString>("text");
    QTest::newRow("Label4's caption") << "Label4" << QString();
    QTest::newRow("Label3's caption") << "Label3" << QString();
    QTest::newRow("Label6's caption, with the descender of д") << "Label6" << QString();
    QTest::newRow("Label7's design text") << "Label7" << QString();
    QTest::newRow("Label5 holds the widest guess, 100") << "Label5" << "100";
    QTest::newRow("Label5 holds a guess of 99.5") << "Label5" << "99.5";
    QTest::newRow("Label1 holds Больше") << "Label1" << "Больше";
    QTest::newRow("Label1 holds Меньше") << "Label1" << "Меньше";
    QTest::newRow("Label2 holds 7") << "Label2" << "7";
    QTest::newRow("Frame1's caption") << "Frame1" << QString();
    QTest::newRow("Frame2's caption") << "Frame2" << QString();
}

void TestMainWindowDesign::captionsFitTheirControls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    form1 = loadMainWindow<Form1>(*runtime);
    // The window has not been shown, so style and fonts may not be applied yet. Measuring before
    // this could use the wrong font.
    form1->ensurePolished();

    // The type in the lookup sorts the rows: a label's name finds no CaptionFrame and falls
    // through to the label check below.
    if (auto *frame = form1->findChild<CaptionFrame *>(name)) {
        // The caption and the gap it makes in the top line lie inside the frame, above its controls.
        const TextInk ink = inkOf(frame->font(), frame->caption(), frame->width(), false);
        QVERIFY(ink.lines == 1);
        // The ink is measured from the caption's own origin. Moving it by the corner of
        // captionRect puts it in frame coordinates, which the gap and the children's y also use.
        const QRect caption = ink.ink.translated(frame->captionRect().topLeft());
        QVERIFY2(frame->rect().contains(frame->captionGap()), qPrintable(name));
        // QRect::right() is the last column inside the rectangle, so the strict comparison leaves
        // at least one free column of gap after the text.
        QVERIFY2(caption.right() < frame->captionGap().right(), qPrintable(name));
        // Only direct children are compared, because y() counts from the parent. A deeper child's
        // y would have another origin.
        for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(frame))
                QVERIFY2(caption.bottom() < child->y(), qPrintable(child->objectName()));
        }
        return;
    }
    auto *label = form1->findChild<QLabel *>(name);
    // A row naming neither a frame nor a label stops here, before the pointer is used.
    QVERIFY(label);
    if (!text.isNull())
        label->setText(text);
    const TextInk ink = inkOf(*label);
    // Keeps a row from passing with nothing measured.
    QVERIFY(ink.lines >= 1);
    // The text has only the contents rectangle, which is the label less its margins. The message
    // gives the ink's position as well as its size, since ink need not begin at 0,0.
    QVERIFY2(fitsIn(ink, label->contentsRect().size()),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 in %5x%6")
                            .arg(ink.ink.x()).arg(ink.ink.y()).arg(ink.ink.width()).arg(ink.ink.height())
                            .arg(label->contentsRect().width()).arg(label->contentsRect().height())));
}

void TestMainWindowDesign::everySayingFitsTheSayingField_data()
{
    QTest::addColumn<int>("row");
    // Sayings count from 1 and the last one is included. One table row for each lets a failure
    // name the saying that does not fit.
    for (int row = 1; row <= Sayings::rowCount; ++row)
        QTest::addRow("saying %d", row) << row;
}

void TestMainWindowDesign::everySayingFitsTheSayingField()
{
    QFETCH(int, row);
    if (!form1)
        form1 = loadMainWindow<Form1>(*runtime);
    // The saying goes in through the form's own setter, and the label is then measured with
    // whatever text and font it holds.
    form1->setLabel7(Sayings::row(row));
    const QLabel *label7 = control<QLabel>("Label7");
    const TextInk ink = inkOf(*label7);
    QVERIFY2(fitsIn(ink, label7->contentsRect().size()),
             qPrintable(QStringLiteral("%1 lines, ink to %2,%3 in %4x%5")
                            .arg(ink.lines).arg(ink.ink.right()).arg(ink.ink.bottom())
                            .arg(label7->contentsRect().width()).arg(label7->contentsRect().height())));
}

void TestMainWindowDesign::fitMeasureAgreesWithWhatTheLabelPaints()
{
    // The measure of the fit tests against a label's own painting: in a label tall and wide
    // enough to cut nothing, the painted pixels lie inside the measured ink and reach its bottom.
    form1 = loadMainWindow<Form1>(*runtime);
    const QLabel *label7 = control<QLabel>("Label7");
    for (const QString &text : {label7Design, Sayings::row(93), Sayings::row(49)}) {
        QLabel twin;
        twin.setFont(label7->font());
        twin.setTextFormat(Qt::PlainText);
        twin.setWordWrap(true);
        twin.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        twin.setMargin(0);
        twin.setIndent(0);
        // The same width for the text, room to spare right of it and below.
        twin.setContentsMargins(0, 0, 40, 0);
        // The 40 added to the width and the right margin of 40 cancel out, so the lines break at
        // label7's width, the same width given to inkOf below.
        twin.resize(label7->width() + 40, label7->height() + 40);
        twin.setText(text);
        QPalette palette = twin.palette();
        // Black on white makes the search below simple: whatever is not pure white was painted by
        // the text.
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        twin.setPalette(palette);
        twin.setAutoFillBackground(true);

        const QImage image = twin.grab().toImage();
        QRect painted;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Smoothed grey edges count as painted. The rectangle starts out null, and uniting
                // a null rectangle with a pixel gives that pixel, so no first case is needed.
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    painted = painted.united(QRect(x, y, 1, 1));
            }
        }
        const TextInk ink = inkOf(label7->font(), text, label7->width());
        // contains is false for a null rectangle, so a label that painted nothing fails here as
        // well.
        QVERIFY2(ink.ink.contains(painted), qPrintable(text));
        // The bottom has to match exactly. A measure that was too tall would reject sayings that
        // fit, and one too short would let a cut line pass.
        QCOMPARE(painted.bottom(), ink.ink.bottom());
    }
}

// QTEST_MAIN supplies the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestMainWindowDesign)
#include "tst_mainwindow_design.moc"
