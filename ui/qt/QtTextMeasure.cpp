/*
 * Measures captions with each widget's own font and style, so that a window's design can be fitted
 * to what is really drawn. A width is the sum of two parts: the text's advance and the chrome the
 * style or margins put around it. Fitting reads live widgets found by object name, so they must
 * exist with their fonts and captions set before FitToCaptions runs.
 */
#include "QtTextMeasure.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

#include "DesignWidgets.h"

namespace nixer {

namespace {

// The caption as drawn: an Alt letter's '&' is no character of it.
QString Drawn(QString caption) {
    // Pairs are parked as \x01 first, because removing single '&'s would take them too: "A && &B"
    // becomes "A \x01 &B", then "A \x01 B", then "A & B".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// A label shows its text as plain text, '&' and all.
QString Shown(const QWidget* widget, const QString& caption) {
    return qobject_cast<const QLabel*>(widget) ? caption : Drawn(caption);
}

QStyleOptionButton ButtonOption(const QWidget* widget, const QRect& rect) {
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = rect;
    option.text = Drawn(widget->property("text").toString());
    // A style may reserve a default-button frame for auto-default buttons; without the flag the
    // chrome would come out too narrow.
    if (const auto* button = qobject_cast<const QPushButton*>(widget); button && button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return option;
}

// The width of the widget's own chrome around its caption at `rect`.
int Chrome(const QWidget* widget, const QRect& rect) {
    // Found by difference: a 75-pixel button whose contents rectangle is 67 wide has 8 pixels of
    // chrome.
    const QStyleOptionButton option = ButtonOption(widget, rect);
    if (qobject_cast<const QPushButton*>(widget))
        return rect.width() -
               widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget).width();
    if (qobject_cast<const QCheckBox*>(widget))
        return rect.width() -
               widget->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, widget).width();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QMargins margins = label->contentsMargins();
        // QLabel's margin applies on both sides, hence twice.
        return margins.left() + margins.right() + 2 * label->margin();
    }
    return 0;
}

}  // namespace

int QtTextMeasure::width(const Design::Control& control) const {
    const QWidget* widget = m_window->findChild<QWidget*>(DesignText(control.name));
    if (!widget) return 0;
    // The text the widget shows, which the window may have set since the design's.
    const QString caption = Shown(widget, widget->property("text").toString());
    // Chrome is taken at the design's rectangle, not at the widget's present size.
    return QFontMetrics(widget->font()).horizontalAdvance(caption) + Chrome(widget, DesignRect(control.rect));
}

std::optional<Design::CaptionRoom> CaptionRoomOf(const QWidget* widget) {
    if (!qobject_cast<const QPushButton*>(widget) && !qobject_cast<const QCheckBox*>(widget) &&
        !qobject_cast<const QLabel*>(widget))
        return std::nullopt;
    const QString caption = Shown(widget, widget->property("text").toString());
    // Here the live width counts; room smaller than the text, even negative, is returned as it is.
    return Design::CaptionRoom{QFontMetrics(widget->font()).horizontalAdvance(caption),
                       widget->width() - Chrome(widget, widget->rect())};
}

void FitToCaptions(QWidget* window, Design::ShownWindow& shown) {
    shown.fit(QtTextMeasure(window));
    for (const Design::Control& control : shown.window().controls) {
        // Docked widgets get their geometry from the layout instead.
        if (control.dock != Design::Dock::None || control.textWidth) continue;
        if (QWidget* widget = window->findChild<QWidget*>(DesignText(control.name)))
            widget->setGeometry(DesignRect(control.rect));
    }
}

}  // namespace nixer
