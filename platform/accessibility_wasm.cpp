// SPDX-License-Identifier: MIT
#include "platform/accessibility_wasm.h"

#include "generated/appinfo.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using emscripten::val;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The kind of element a node of the widgets' tree becomes. A node that is not shown, a picture
// without a name and a tooltip become nothing.
struct Shape
{
    const char *tag = "div";
    const char *role = nullptr;
    bool descends = true;   // its children become its elements' children
    bool focusable = false; // it can take the page's focus when the game's focus is on it
};

// The captions that label a field, as they stand.
QString captionsOf(QAccessibleInterface *node)
{
    QString caption;
    const auto labels = node->relations(QAccessible::Label);
    for (const auto &[label, relation] : labels) {
        if (!caption.isEmpty())
            caption += u' ';
        caption += label->text(QAccessible::Name);
    }
    return caption;
}

// What a labelled field is read with: its captions, without the colon that ends them.
QString labelOf(QAccessibleInterface *node)
{
    QString caption = captionsOf(node).trimmed();
    if (caption.endsWith(u':'))
        caption.chop(1);
    return caption;
}

// A caption that labels a shown field is read as that field's name, not a second time on its own.
bool labelsAField(QAccessibleInterface *node)
{
    const auto labelled = node->relations(QAccessible::Labelled);
    for (const auto &[field, relation] : labelled) {
        if (!field->state().invisible)
            return true;
    }
    return false;
}

std::optional<Shape> shapeOf(QAccessibleInterface *node)
{
    switch (node->role()) {
    case QAccessible::Window:
        return Shape{.role = "region", .focusable = true};
    case QAccessible::Dialog:
        return Shape{.role = "dialog", .focusable = true};
    case QAccessible::AlertMessage:
        return Shape{.role = "alertdialog", .focusable = true};
    case QAccessible::Grouping:
        return Shape{.role = node->text(QAccessible::Name).isEmpty() ? nullptr : "group"};
    case QAccessible::MenuBar:
        return Shape{.role = "menubar"};
    case QAccessible::PopupMenu:
        return Shape{.role = "menu", .focusable = true};
    // A menu bar's item opens its menu as a window of its own, which is mirrored as one.
    case QAccessible::MenuItem:
        return Shape{.role = "menuitem", .descends = false, .focusable = true};
    case QAccessible::Separator:
        return Shape{.role = "separator", .descends = false};
    case QAccessible::PushButton:
        return Shape{.tag = "button", .descends = false, .focusable = true};
    case QAccessible::EditableText:
        return Shape{.tag = "input", .descends = false, .focusable = true};
    case QAccessible::StaticText:
        if (labelsAField(node) || (node->text(QAccessible::Name).isEmpty() && labelOf(node).isEmpty()))
            return std::nullopt;
        // A display field, labelled by its caption, reads as a read-only text box with its value.
        if (!node->relations(QAccessible::Label).isEmpty())
            return Shape{.role = "textbox", .descends = false};
        return Shape{.descends = false};
    case QAccessible::Graphic:
        if (node->text(QAccessible::Name).isEmpty())
            return std::nullopt;
        return Shape{.role = "img", .descends = false};
    case QAccessible::ToolTip:
        return std::nullopt;
    default:
        return Shape{};
    }
}

// The window a node stands in: the one a modal box may block.
QWidget *windowOf(QAccessibleInterface *node)
{
    for (QAccessibleInterface *at = node; at; at = at->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(at->object()))
            return widget->window();
    }
    return nullptr;
}

// While a modal box is open the other windows take no input: their buttons cannot be pressed.
bool blocked(const QWidget *window)
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !window || window == modal)
        return false;
    for (const QWidget *parent = window->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent->window() == modal)
            return false;
    }
    return true;
}

class Bridge final : public QObject
{
public:
    explicit Bridge(QApplication &app);

    static Bridge *instance;

    void schedule() { if (!m_update.isActive()) m_update.start(); }
    void press(QAccessible::Id id);
    void pageFocusedCanvas()
    {
        m_refocus = true;
        schedule();
    }

private:
    // One element of the mirror, with what was last written into it, so that an update writes
    // only what changed.
    struct Element
    {
        val node = val::undefined();
        std::string tag;
        QHash<QByteArray, QString> attributes;
        QString text;
        QString value;
        std::vector<QAccessible::Id> children;
        unsigned generation = 0;
        QString spoken; // a field's text as last read out
    };

    // What one pass over the tree collects beside the elements.
    struct Pass
    {
        bool inBox = false;           // inside a dialog: read when it opens, not by the live region
        bool blocked = false;         // in a window a modal box blocks
        QStringList descriptionIds;   // a box's own texts, which describe it
        QString lastText;             // the text before an edit field without a name
        QStringList announcements;    // changed fields, read out politely
        // The labelled fields of the frame being mirrored: when one of them changes, all of them
        // are read out together (a guess sets the hint anew even when it reads as before).
        struct Fields
        {
            QStringList spoken;
            bool changed = false;
        } *fields = nullptr;
    };

    void update();
    QAccessible::Id mirror(QAccessibleInterface *node, Pass &pass);
    Element &elementFor(QAccessible::Id id, const char *tag, bool &created);
    void setAttribute(Element &element, const char *name, const QString &value);
    void setText(Element &element, const QString &text);
    void setChildren(Element &parent, std::vector<QAccessible::Id> children);
    void announce(const QStringList &texts);
    void followFocus();

    val m_document = val::global("document");
    val m_canvas = val::undefined();
    Element m_root;
    val m_live = val::undefined();
    std::unordered_map<QAccessible::Id, Element> m_elements;
    unsigned m_generation = 0;
    QTimer m_update;
    QAccessible::Id m_focused = 0;
    bool m_refocus = false;
    bool m_created = false; // an element was made in this update: the order is checked throughout
    // What the mirror costs, on the root element for a look from the page.
    int m_updates = 0;
    double m_totalMs = 0;
    double m_longestMs = 0;
};

Bridge *Bridge::instance = nullptr;

void onAccessibilityEvent(QAccessibleEvent *event)
{
    switch (event->type()) {
    // Where a window stands and where the caret blinks: the mirror has no geometry.
    case QAccessible::LocationChanged:
    case QAccessible::TextCaretMoved:
    case QAccessible::ScrollingStart:
    case QAccessible::ScrollingEnd:
        return;
    default:
        if (Bridge::instance)
            Bridge::instance->schedule();
    }
}

// The page's click on a mirrored button or menu item (a screen reader's "click", the tree's press
// action).
void onClick(val event)
{
    val target = event["target"];
    if (!Bridge::instance || target.isNull() || target.isUndefined() || target["closest"].isUndefined())
        return;
    val node = target.call<val>("closest", std::string("[data-qt-id]"));
    if (node.isNull())
        return;
    event.call<void>("preventDefault");
    Bridge::instance->press(static_cast<QAccessible::Id>(std::stoul(node["dataset"]["qtId"].as<std::string>())));
}

// A click on the canvas gives the page's focus to the canvas itself; the mirror's focus goes back
// where the game's is.
void onCanvasFocus(val event)
{
    if (Bridge::instance && event["target"].strictlyEquals(event["currentTarget"]))
        Bridge::instance->pageFocusedCanvas();
}

EMSCRIPTEN_BINDINGS(brambulya_accessibility)
{
    emscripten::function("brambulyaAccessibilityClick", &onClick);
    emscripten::function("brambulyaAccessibilityCanvasFocus", &onCanvasFocus);
}

Bridge::Bridge(QApplication &app)
    : QObject(&app)
{
    QElapsedTimer started;
    started.start();
    instance = this;
    m_update.setSingleShot(true);
    m_update.setInterval(0);
    connect(&m_update, &QTimer::timeout, this, &Bridge::update);
    connect(&app, &QGuiApplication::focusObjectChanged, this, &Bridge::schedule);

    // The mirror lives inside the canvas (its fallback content, which the browser never draws):
    // keys pressed while one of its elements has the page's focus pass through the canvas on their
    // way, where Qt takes them. Its box is clipped to a pixel all the same and takes no pointer.
    val canvases = val::module_property("qtCanvasElements");
    if (!canvases.isUndefined() && canvases["length"].as<int>() > 0)
        m_canvas = canvases[0];
    else
        m_canvas = m_document.call<val>("querySelector", std::string("canvas"));
    m_canvas.call<void>("setAttribute", std::string("aria-label"), utf8(AppInfo::title()));
    m_canvas.call<void>("addEventListener", std::string("focus"), val::module_property("brambulyaAccessibilityCanvasFocus"));

    m_root.node = m_document.call<val>("createElement", std::string("div"));
    m_root.tag = "div";
    m_root.node.call<void>("setAttribute", std::string("class"), std::string("brambulya-accessible"));
    // The canvas is contenteditable (for the clipboard); the mirror is not part of what it edits.
    m_root.node.call<void>("setAttribute", std::string("contenteditable"), std::string("false"));
    m_root.node.call<void>("setAttribute", std::string("style"),
                           std::string("position:absolute;left:0;top:0;width:1px;height:1px;margin:-1px;padding:0;"
                                       "border:0;overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);"
                                       "white-space:nowrap;pointer-events:none"));
    m_root.node.call<void>("addEventListener", std::string("click"), val::module_property("brambulyaAccessibilityClick"));
    m_live = m_document.call<val>("createElement", std::string("div"));
    m_live.call<void>("setAttribute", std::string("aria-live"), std::string("polite"));
    m_live.call<void>("setAttribute", std::string("contenteditable"), std::string("false"));
    m_canvas.call<void>("appendChild", m_root.node);
    m_canvas.call<void>("appendChild", m_live);
    m_live.call<void>("setAttribute", std::string("style"), m_root.node.call<val>("getAttribute", std::string("style")));

    // Qt's widgets raise their accessibility events only while a screen reader's bridge says it
    // listens; here the mirror does, from the start.
    QAccessible::installUpdateHandler(onAccessibilityEvent);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    schedule();
    m_root.node.call<void>("setAttribute", std::string("data-install-ms"),
                           std::to_string(started.nsecsElapsed() / 1.0e6));
}

Bridge::Element &Bridge::elementFor(QAccessible::Id id, const char *tag, bool &created)
{
    auto found = m_elements.find(id);
    if (found != m_elements.end() && found->second.tag == tag) {
        created = false;
        return found->second;
    }
    if (found != m_elements.end()) {
        found->second.node.call<void>("remove");
        m_elements.erase(found);
    }
    created = true;
    m_created = true;
    Element &element = m_elements[id];
    element.tag = tag;
    element.node = m_document.call<val>("createElement", std::string(tag));
    element.node.call<void>("setAttribute", std::string("id"), "qt-accessible-" + std::to_string(id));
    element.node.call<void>("setAttribute", std::string("data-qt-id"), std::to_string(id));
    return element;
}

void Bridge::setAttribute(Element &element, const char *name, const QString &value)
{
    const QByteArray key(name);
    auto found = element.attributes.find(key);
    if (value.isNull()) {
        if (found != element.attributes.end()) {
            element.node.call<void>("removeAttribute", std::string(name));
            element.attributes.erase(found);
        }
        return;
    }
    if (found != element.attributes.end() && *found == value)
        return;
    element.node.call<void>("setAttribute", std::string(name), utf8(value));
    element.attributes.insert(key, value);
}

void Bridge::setText(Element &element, const QString &text)
{
    if (element.text == text && !element.text.isNull())
        return;
    element.text = text.isNull() ? QStringLiteral("") : text;
    element.node.set("textContent", utf8(text));
}

void Bridge::setChildren(Element &parent, std::vector<QAccessible::Id> children)
{
    if (children == parent.children && !m_created)
        return;
    // In order, moving only those out of place (moving the element with the page's focus would
    // take the focus from it).
    val nodes = parent.node["children"];
    for (size_t i = 0; i < children.size(); ++i) {
        val node = m_elements.at(children[i]).node;
        val at = nodes[i];
        if (!at.strictlyEquals(node))
            parent.node.call<void>("insertBefore", node, at.isUndefined() ? val::null() : at);
    }
    parent.children = std::move(children);
}

QAccessible::Id Bridge::mirror(QAccessibleInterface *node, Pass &pass)
{
    if (!node || !node->isValid() || node->state().invisible)
        return 0;
    const std::optional<Shape> shape = shapeOf(node);
    if (!shape)
        return 0;
    const QAccessible::Id id = QAccessible::uniqueId(node);
    bool created = false;
    Element &element = elementFor(id, shape->tag, created);
    element.generation = m_generation;
    const QAccessible::State state = node->state();
    QString name = node->text(QAccessible::Name);
    const QString description = node->text(QAccessible::Description);
    const QAccessible::Role role = node->role();

    setAttribute(element, "role", shape->role ? QString::fromLatin1(shape->role) : QString());
    setAttribute(element, "tabindex", shape->focusable ? QStringLiteral("-1") : QString());
    setAttribute(element, "aria-description",
                 description.isEmpty() || description.trimmed() == name.trimmed() ? QString() : description.trimmed());
    const bool pressable = role == QAccessible::PushButton || role == QAccessible::MenuItem;
    setAttribute(element, "aria-disabled",
                 (pressable || role == QAccessible::EditableText) && (state.disabled || pass.blocked)
                     ? QStringLiteral("true") : QString());

    switch (role) {
    case QAccessible::PushButton:
        setAttribute(element, "type", QStringLiteral("button"));
        // A button without a caption is read by what it is for.
        setAttribute(element, "aria-label", name.isEmpty() && !description.isEmpty() ? description : QString());
        setText(element, name);
        break;
    case QAccessible::MenuItem: {
        setText(element, name);
        const bool opensMenu = node->childCount() > 0;
        setAttribute(element, "aria-haspopup", opensMenu ? QStringLiteral("menu") : QString());
        if (opensMenu) {
            QAccessibleInterface *menu = node->child(0);
            setAttribute(element, "aria-expanded",
                         menu && !menu->state().invisible ? QStringLiteral("true") : QStringLiteral("false"));
        }
        QString shortcut = node->text(QAccessible::Accelerator);
        shortcut.replace(QStringLiteral("Ctrl+"), QStringLiteral("Control+"));
        setAttribute(element, "aria-keyshortcuts", shortcut.isEmpty() ? QString() : shortcut);
        break;
    }
    case QAccessible::EditableText: {
        setAttribute(element, "type", QStringLiteral("text"));
        setAttribute(element, "autocomplete", QStringLiteral("off"));
        setAttribute(element, "spellcheck", QStringLiteral("false"));
        QString label = labelOf(node);
        if (label.isEmpty())
            label = name.isEmpty() ? pass.lastText : name;
        setAttribute(element, "aria-label", label);
        setAttribute(element, "aria-readonly", state.readOnly ? QStringLiteral("true") : QString());
        const QString value = node->text(QAccessible::Value);
        if (value != element.value || created) {
            element.value = value;
            element.node.set("value", utf8(value));
        }
        break;
    }
    case QAccessible::StaticText: {
        const QString caption = labelOf(node);
        // An empty label is named by its caption, for want of a text of its own: its value is empty.
        if (!caption.isEmpty() && name == captionsOf(node))
            name.clear();
        if (!caption.isEmpty()) {
            setAttribute(element, "aria-label", caption);
            setAttribute(element, "aria-readonly", QStringLiteral("true"));
        } else {
            pass.lastText = name;
            if (pass.inBox)
                pass.descriptionIds << QStringLiteral("qt-accessible-%1").arg(id);
        }
        setText(element, name);
        // A changed field of a window is read out; a box is read when it opens.
        const QString spoken = caption.isEmpty() ? name : caption + QStringLiteral(": ") + name;
        const bool changed = !created && !pass.inBox && spoken != element.spoken;
        element.spoken = spoken;
        if (!caption.isEmpty() && pass.fields) {
            if (!name.trimmed().isEmpty())
                pass.fields->spoken << spoken;
            pass.fields->changed = pass.fields->changed || changed;
        } else if (changed && !name.trimmed().isEmpty()) {
            pass.announcements << spoken;
        }
        break;
    }
    case QAccessible::Separator:
        break;
    default:
        setAttribute(element, "aria-label", name.isEmpty() ? QString() : name);
        break;
    }

    std::vector<QAccessible::Id> children;
    if (shape->descends) {
        Pass::Fields fields;
        Pass::Fields *outer = pass.fields;
        if (role == QAccessible::Grouping)
            pass.fields = &fields;
        const int count = node->childCount();
        for (int i = 0; i < count; ++i) {
            if (const QAccessible::Id child = mirror(node->child(i), pass))
                children.push_back(child);
        }
        pass.fields = outer;
        if (fields.changed && !fields.spoken.isEmpty())
            pass.announcements << fields.spoken.join(QStringLiteral(". "));
    }
    // Each element was looked up again while its children were made.
    Element &made = m_elements.at(id);
    setChildren(made, std::move(children));
    return id;
}

void Bridge::update()
{
    QElapsedTimer started;
    started.start();
    ++m_generation;
    m_created = false;
    std::vector<QAccessible::Id> windows;
    QStringList announcements;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(window);
        if (!node)
            continue;
        Pass pass;
        pass.inBox = node->role() == QAccessible::Dialog || node->role() == QAccessible::AlertMessage;
        pass.blocked = blocked(window);
        const QAccessible::Id id = mirror(node, pass);
        if (!id)
            continue;
        windows.push_back(id);
        if (pass.inBox) {
            setAttribute(m_elements.at(id), "aria-describedby",
                         pass.descriptionIds.isEmpty() ? QString() : pass.descriptionIds.join(u' '));
        }
        announcements << pass.announcements;
    }
    // What is no longer shown goes.
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        if (it->second.generation != m_generation) {
            it->second.node.call<void>("remove");
            it = m_elements.erase(it);
        } else {
            ++it;
        }
    }
    for (auto &[id, element] : m_elements)
        std::erase_if(element.children, [this](QAccessible::Id child) { return !m_elements.count(child); });
    setChildren(m_root, std::move(windows));
    announce(announcements);
    followFocus();

    const double ms = started.nsecsElapsed() / 1.0e6;
    ++m_updates;
    m_totalMs += ms;
    m_longestMs = std::max(m_longestMs, ms);
    m_root.node.call<void>("setAttribute", std::string("data-updates"), std::to_string(m_updates));
    m_root.node.call<void>("setAttribute", std::string("data-update-ms"), std::to_string(m_totalMs));
    m_root.node.call<void>("setAttribute", std::string("data-longest-update-ms"), std::to_string(m_longestMs));
}

// A polite live region reads each new line once the screen reader is done with what it says; the
// few last lines stay, so that one announcement does not cut off the one before it.
void Bridge::announce(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    val line = m_document.call<val>("createElement", std::string("div"));
    line.set("textContent", utf8(texts.join(QStringLiteral(". "))));
    m_live.call<void>("appendChild", line);
    while (m_live["childElementCount"].as<int>() > 3)
        m_live["firstElementChild"].call<void>("remove");
}

// The page's focus goes where the game's is: to the mirror of the focus widget (or, inside it, of
// the item it has current, as a menu's), else to its window's. Only while the page's focus is the
// game's: in the canvas, or nowhere.
void Bridge::followFocus()
{
    QAccessibleInterface *focus = nullptr;
    if (QObject *object = QGuiApplication::focusObject())
        focus = QAccessible::queryAccessibleInterface(object);
    for (int depth = 0; focus && depth < 8; ++depth) {
        QAccessibleInterface *inner = focus->focusChild();
        if (!inner || QAccessible::uniqueId(inner) == QAccessible::uniqueId(focus))
            break;
        focus = inner;
    }
    while (focus && !m_elements.count(QAccessible::uniqueId(focus)))
        focus = focus->parent();
    if (!focus) {
        if (QWidget *active = QApplication::activeWindow())
            focus = QAccessible::queryAccessibleInterface(active);
    }
    if (!focus || !m_elements.count(QAccessible::uniqueId(focus)))
        return;
    const QAccessible::Id id = QAccessible::uniqueId(focus);
    val element = m_elements.at(id).node;
    val active = m_document["activeElement"];
    const bool pageHasGame = active.isNull() || active.strictlyEquals(m_document["body"])
        || active.strictlyEquals(m_canvas) || m_canvas.call<bool>("contains", active);
    if (!pageHasGame || (id == m_focused && !m_refocus && active.strictlyEquals(element)))
        return;
    m_focused = id;
    m_refocus = false;
    if (active.strictlyEquals(element))
        return;
    val options = val::object();
    options.set("preventScroll", true);
    element.call<void>("focus", options);
}

// A press from the page runs in a turn of the game's event loop of its own, never inside the
// page's event handler (which may itself run inside a box's event loop).
void Bridge::press(QAccessible::Id id)
{
    QTimer::singleShot(0, this, [id] {
        QAccessibleInterface *node = QAccessible::accessibleInterface(id);
        if (!node || !node->isValid() || node->state().invisible || node->state().disabled || blocked(windowOf(node)))
            return;
        QAccessibleActionInterface *actions = node->actionInterface();
        if (!actions)
            return;
        const QStringList names = actions->actionNames();
        for (const QString &action : {QAccessibleActionInterface::pressAction(),
                                      QAccessibleActionInterface::showMenuAction(),
                                      QAccessibleActionInterface::setFocusAction()}) {
            if (names.contains(action)) {
                actions->doAction(action);
                return;
            }
        }
    });
}

} // namespace

void Wasm::installAccessibility(QApplication &app)
{
    new Bridge(app);
}
