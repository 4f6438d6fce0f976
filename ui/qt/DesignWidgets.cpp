/*
 * Turns the design tables into Qt values and applies them to widgets already built. ApplyDesign
 * has to come first: it gives a widget its control's name, by which the default button, the Tab
 * order and the key rules find it later. Hints and accessible names pass through Tr on the way;
 * object names do not, so they match in any language.
 */
#include "DesignWidgets.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "Catalogue.h"
#include "Fonts.h"

namespace nixer {

namespace {

// The search goes down into nested panels too, so a name has to be unique within the window.
QWidget* Named(QWidget* window, std::string_view name) {
    if (name.empty()) return nullptr;
    return window->findChild<QWidget*>(DesignText(name));
}

// A missing widget, one that is no button and a disabled button are all passed over silently.
void Press(QWidget* window, std::string_view name) {
    if (auto* button = qobject_cast<QAbstractButton*>(Named(window, name)); button && button->isEnabled())
        button->click();
}

}  // namespace

QString DesignText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ShownText(std::string_view source) {
    return DesignText(Tr(source));
}

QString DesignHint(std::string_view hint) {
    // Translated before its line ends change, so Tr receives the hint exactly as designed.
    return ShownText(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QRect DesignRect(const Design::Rect& rect) {
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

QFont DesignFont(const Design::Font& font) {
    QFont result = DesignFont(font.pixelHeight, font.bold);
    result.setUnderline(font.underline);
    return result;
}

Qt::WindowFlags DesignFrameFlags(const Design::Window& window) {
    // CustomizeWindowHint drops Qt's default title-bar buttons, so just those added below are
    // asked for.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags |= window.frame == Design::Frame::Dialog ? Qt::Dialog : Qt::Window;
    if (window.systemMenu) {
        flags |= Qt::WindowCloseButtonHint;
        // A dialog frame shows no icon and so no system menu button of its own.
        if (window.frame == Design::Frame::Sizeable) flags |= Qt::WindowSystemMenuHint;
    }
    return flags;
}

void ApplyDesign(QWidget* widget, const Design::Control& control) {
    widget->setObjectName(DesignText(control.name));
    if (!control.hint.empty()) widget->setToolTip(DesignHint(control.hint));
    if (!control.accessibleName.empty()) widget->setAccessibleName(ShownText(control.accessibleName));
    if (control.dock == Design::Dock::None && !control.textWidth)
        widget->setGeometry(DesignRect(control.rect));
}

void ApplyDefaultButton(QWidget* window, const Design::Window& design) {
    if (auto* button = qobject_cast<QPushButton*>(Named(window, design.defaultButton)))
        button->setDefault(true);
}

void ApplyTabOrder(QWidget* window, const Design::Window& design) {
    std::vector<const Design::Control*> cycle;
    for (const Design::Control& control : design.controls) {
        if (control.tabOrder >= 0) cycle.push_back(&control);
    }
    // Qt chains widgets pair by pair, so the pairs must be made in ascending order: controls with
    // orders 2, 0, 1 and -1 give 0 to 1, then 1 to 2, and the last is left out.
    std::sort(cycle.begin(), cycle.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    for (std::size_t i = 1; i < cycle.size(); ++i)
        QWidget::setTabOrder(Named(window, cycle[i - 1]->name), Named(window, cycle[i]->name));
}

bool HandleDesignKey(QWidget* window, const Design::Window& design, QKeyEvent* event) {
    const bool escape = event->matches(QKeySequence::Cancel);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!escape && !enter) return false;
    QWidget* focus = window->focusWidget();
    const Design::Control* control = focus ? design.find(focus->objectName().toStdString()) : nullptr;
    // Without a focused control of the design, Enter and Esc go to the window's own buttons.
    Design::Key action = escape ? Design::Key::PressCancel : Design::Key::PressDefault;
    // The focused control's rule replaces the window's: with Enter set to Press, a focused button
    // presses itself, not the default one.
    if (control) action = escape ? control->keys.escape : control->keys.enter;
    switch (action) {
        case Design::Key::Press:
            Press(window, control->name);
            break;
        case Design::Key::PressDefault:
            Press(window, design.defaultButton);
            break;
        case Design::Key::PressCancel:
            Press(window, design.cancelButton);
            break;
        default:
            break;
    }
    // Taken even when the rule presses nothing or the button is disabled, so the key does not go
    // on to a parent widget.
    event->accept();
    return true;
}

}  // namespace nixer
