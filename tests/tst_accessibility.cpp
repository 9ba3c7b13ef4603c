// SPDX-License-Identifier: MIT
// What a screen reader finds in the game's windows, through Qt's accessibility interfaces (the
// same ones the AT-SPI bridge publishes on Linux). Runs on X11 with the accessibility bus up.
#include "windowfixture.h"
#include "platform/application.h"
#include "platform/runtime.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form5.h"
#include "windows/form6.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

// The accessibility events raised, as (object, type).
QList<QPair<QObject *, QAccessible::Event>> events;

// Installed as Qt's update handler, which is a plain function with no context argument, so what it
// notes goes into the namespace-level list. The event belongs to whoever raised it, so only its
// object pointer and type are kept.
void recordEvent(QAccessibleEvent *event)
{
    events.append({event->object(), event->type()});
}

// Qt creates the interface on first request and keeps it in its own cache, so callers must not
// delete it. An object without an accessible interface gives null.
QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every accessible node under a window, depth first.
void collect(QAccessibleInterface *node, QList<QAccessibleInterface *> &into)
{
    // Only descendants are appended, parents before their children; the starting node itself is
    // left out. A child index can give null, and such a child is skipped.
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *child = node->child(i)) {
            into.append(child);
            collect(child, into);
        }
    }
}

// What a screen reader says for a field: the label that labels it, without its colon, and its text.
QString spoken(QAccessibleInterface *field)
{
    // Relations are asked for in the direction "who labels this field". With a label "Попытки:"
    // and a field showing "1" the result is "Попытки 1". A field without a label gives a text that
    // starts with the joining blank, so a lost label shows up as a mismatch.
    QString caption;
    const auto labels = field->relations(QAccessible::Label);
    for (const auto &[label, relation] : labels)
        caption += label->text(QAccessible::Name);
    if (caption.endsWith(u':'))
        caption.chop(1);
    return caption + u' ' + field->text(QAccessible::Name);
}

} // namespace

// Drives the real forms through one WindowFixture and asks Qt for their accessible interfaces.
// QtTest calls init() and cleanup() around every test function and every data row, so each one
// gets a freshly loaded main window, and nothing a test sets on a form carries over.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowsPresentThemselvesAsWindows();
    void everyControlCarriesItsDesignName();
    void tooltipsAreDescriptions_data();
    void tooltipsAreDescriptions();
    void displayFieldsAreReadWithTheirCaptions_data();
    void displayFieldsAreReadWithTheirCaptions();
    void aChangedFieldRaisesNameChanged_data();
    void aChangedFieldRaisesNameChanged();
    void theSayingIsReadUnderItsFrame();

private:
    WindowFixture fixture;
    // A reference to the fixture's own pointer, so it follows whatever Runtime the fixture holds
    // after start(). It is bound to a member of fixture, which therefore stands before it.
    std::unique_ptr<Runtime> &runtime = fixture.runtime;
    // Set again by init() for each row. It is not cleared by cleanup(), so it is meant for use
    // only inside a test function.
    Form1 *form1 = nullptr;
};

// If the wait in here fails, QtTest runs none of the test functions, so a session without
// accessibility gives one clear failure instead of a failure in each test.
void TestAccessibility::initTestCase()
{
    Application::prepare(*qApp);
    // Qt raises accessibility events only while a client listens: on Linux, once the AT-SPI
    // bridge has found the accessibility bus (the test runs in an X session that has one).
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
}

void TestAccessibility::init()
{
    fixture.start();
    form1 = loadMainWindow<Form1>(*runtime);
    // Entries of an earlier row hold pointers to that row's widgets. A new label could be given
    // the same address, and a stale entry would then pass for a fresh event.
    events.clear();
}

void TestAccessibility::cleanup()
{
    // The handler goes first, so that events raised while the windows are taken down are not
    // recorded.
    QAccessible::installUpdateHandler(nullptr);
    fixture.stop();
}

void TestAccessibility::windowsPresentThemselvesAsWindows()
{
    // Form3 is already there once the main window has been loaded, so it is only looked up; the
    // other three have to be shown first.
    const QList<Form *> forms = {form1, runtime->loaded<Form3>(), runtime->show<Form2>(), runtime->show<Form5>(),
                                 runtime->show<Form6>()};
    for (Form *form : forms) {
        QAccessibleInterface *window = accessibleOf(form);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), form->windowTitle());
    }
    // A control is not taken for a window.
    QCOMPARE(accessibleOf(form1->findChild<QLabel *>(QStringLiteral("Label5")))->role(), QAccessible::StaticText);
}

void TestAccessibility::everyControlCarriesItsDesignName()
{
    const QList<Form *> forms = {form1, runtime->loaded<Form3>(), runtime->show<Form2>(), runtime->show<Form5>(),
                                 runtime->show<Form6>()};
    for (Form *form : forms) {
        QList<QAccessibleInterface *> nodes;
        collect(accessibleOf(form), nodes);
        // With no nodes the loop below would check nothing and the test would pass.
        QVERIFY(!nodes.isEmpty());
        for (QAccessibleInterface *node : nodes) {
            QObject *object = node->object();
            // A menu's title item stands for its menu, which carries the name.
            if (auto *action = qobject_cast<QAction *>(object); action && action->menu())
                object = action->menu();
            // A node may have no QObject behind it, so the pointer is tested before its name, and
            // again while the message is put together. The message gives the form, the class and
            // the spoken text, because an unnamed object cannot be found by name.
            QVERIFY2(object && !object->objectName().isEmpty(),
                     qPrintable(QStringLiteral("%1: an unnamed %2 \"%3\"")
                                    .arg(form->objectName(), object ? object->metaObject()->className() : "node",
                                         node->text(QAccessible::Name))));
        }
    }
}

void TestAccessibility::tooltipsAreDescriptions_data()
{
    // The first two columns are object names, the third the exact text expected as the accessible
    // description.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("description");
    QTest::newRow("the guess field") << "Form1" << "Label5" << "Число которое вы ввели";
    QTest::newRow("the saying field") << "Form1" << "Label7" << "Здесь появляются приколы...";
    QTest::newRow("the start button") << "Form3" << "Command1" << "Начало игры";
    QTest::newRow("the secret button") << "Form2" << "lblVersion" << "Секретная кнопка !!!";
    QTest::newRow("the rules, with their trailing blank") << "Form5" << "Label1" << "Читайте внимательно :-) ";
}

void TestAccessibility::tooltipsAreDescriptions()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, description);
    // Rows also look in Form2 and Form5, which init() does not show. Form1 and Form3 are there
    // already.
    runtime->show<Form2>();
    runtime->show<Form5>();
    QWidget *form = nullptr;
    // The form is found by its object name among all top-level widgets, since the row holds only a
    // string and not a type. Asking the runtime as well leaves out a widget of that name which it
    // does not count as loaded.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == window && runtime->isLoaded(qobject_cast<Form *>(top)))
            form = top;
    }
    QVERIFY(form);
    QWidget *widget = form->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(accessibleOf(widget)->text(QAccessible::Description), description);
}

void TestAccessibility::displayFieldsAreReadWithTheirCaptions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the guess") << "Label5" << "50" << "Вы ввели число 50";
    QTest::newRow("the hint") << "Label1" << "Больше" << "Загаданное число Больше";
    QTest::newRow("the attempts") << "Label2" << "1" << "Попытки 1";
}

void TestAccessibility::displayFieldsAreReadWithTheirCaptions()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The texts are set through the MainDisplay interface. The two fields not under test are
    // emptied, so that only the row's own field has something to say: for "Label5" and "50" the
    // other two get an empty string.
    MainDisplay &display = *form1;
    display.setLabel5(field == u"Label5" ? value : QString());
    display.setLabel1(field == u"Label1" ? value : QString());
    display.setLabel2(field == u"Label2" ? value : QString());
    QCOMPARE(spoken(accessibleOf(form1->findChild<QLabel *>(field))), expected);
}

void TestAccessibility::aChangedFieldRaisesNameChanged_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("the guess") << "Label5";
    QTest::newRow("the hint") << "Label1";
    QTest::newRow("the attempts") << "Label2";
    QTest::newRow("the saying") << "Label7";
}

void TestAccessibility::aChangedFieldRaisesNameChanged()
{
    QFETCH(QString, field);
    QLabel *label = form1->findChild<QLabel *>(field);
    QVERIFY(label);
    // Installed only now, right before the change, so that the list holds what the setter raises
    // and not what loading the window raised.
    QAccessible::installUpdateHandler(recordEvent);
    MainDisplay &display = *form1;
    const QString text = QStringLiteral("Счастье - это когда желаемое совпадает с неизбежным.");
    if (field == u"Label5")
        display.setLabel5(text);
    else if (field == u"Label1")
        display.setLabel1(text);
    else if (field == u"Label2")
        display.setLabel2(text);
    else
        display.setLabel7(text);
    // Other events may come with the change, so the list is searched and not compared whole. The
    // cast makes the pair's type the same as that of the list's elements.
    QVERIFY(events.contains(qMakePair(static_cast<QObject *>(label), QAccessible::NameChanged)));
    // A reader that reacts to the event asks for the name next, and must then get the new text.
    QCOMPARE(accessibleOf(label)->text(QAccessible::Name), text);
}

void TestAccessibility::theSayingIsReadUnderItsFrame()
{
    QLabel *saying = form1->findChild<QLabel *>(QStringLiteral("Label7"));
    // The label's accessible parent has to be the frame, as the frame's caption is what tells a
    // listener that the text is a saying.
    QAccessibleInterface *frame = accessibleOf(saying)->parent();
    QVERIFY(frame);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Приколы:"));
    QCOMPARE(frame->role(), QAccessible::Grouping);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
