#include "AboutUnit.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "Accessibility.h"
#include "AppIcon.h"
#include "ConstDef.h"
#include "DesignWidgets.h"
#include "Fonts.h"
#include "LinkLabel.h"
#include "QtTextMeasure.h"
#include "WindowPlacement.h"

namespace nixer {

namespace {

// The design's sizes fit its own font; a substitute font may need more room, descenders and a
// link's underline included. A label then grows to show its whole text: downwards, and sideways
// about its centre when centred, so nothing is clipped.
void FitToText(QLabel* label) {
    const QFontMetrics metrics = label->fontMetrics();
    int height = metrics.height();
    if (label->font().underline()) {
        height = std::max(height, metrics.ascent() + metrics.underlinePos() + metrics.lineWidth() + 1);
    }
    QRect bounds = label->geometry();
    bounds.setHeight(std::max(bounds.height(), height));
    const int extra = metrics.horizontalAdvance(label->text()) - bounds.width();
    if (extra > 0) {
        if (label->alignment() & Qt::AlignHCenter) bounds.moveLeft(bounds.left() - (extra + 1) / 2);
        bounds.setWidth(bounds.width() + extra);
    }
    label->setGeometry(bounds);
}

}  // namespace

TAboutForm::TAboutForm(NixerRun& run, QWidget* parent)
    : QDialog(parent, DesignFrameFlags(Design::AboutWindow)),
      m_run(run),
      m_logic(*this, &run.countdown(), run.opener()) {
    createComponents();
    runHandler(&AboutDialog::FormCreate);
    FitToCaptions(this, m_form);
    setFixedSize(DesignRect(m_form.window().client).size());
    for (QLabel* label :
         {ProductName, Version, Copyright, AboutLabel, URLAddressLabel, MailLabel, MailAddressLabel}) {
        FitToText(label);
    }
    MailAddressLabel->move(
        Accessibility::FollowingLeft(MailAddressLabel->x(), MailLabel->geometry().right() + 1),
        MailAddressLabel->y());
}

void TAboutForm::createComponents() {
    const Design::Window& form = m_form.window();
    setWindowTitle(DesignText(form.caption));
    setFont(DesignFont(form.font));

    Panel1 = new QFrame(this);
    ApplyDesign(Panel1, form.at("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(form.at("Panel1").bevel);

    ProgramIcon = new QLabel(Panel1);
    ApplyDesign(ProgramIcon, form.at("ProgramIcon"));
    // The 32 x 32 image at its natural size from the top-left corner, never scaled to the area.
    ProgramIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgramIcon->setScaledContents(false);
    ProgramIcon->setPixmap(AppIconImage32(devicePixelRatio()));

    ProductName = createLabel(form.at("ProductName"));
    Version = createLabel(form.at("Version"));
    Copyright = createLabel(form.at("Copyright"));
    AboutLabel = createLabel(form.at("AboutLabel"));
    URLAddressLabel = createLabel(form.at("URLAddressLabel"));
    MailLabel = createLabel(form.at("MailLabel"));
    MailAddressLabel = createLabel(form.at("MailAddressLabel"));

    const Design::Control& ok = form.at("OKButton");
    OKButton = new QPushButton(DesignText(ok.caption), this);
    ApplyDesign(OKButton, ok);
    ApplyDefaultButton(this, form);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(ModalResultOk); });

    // OK has the focus at each showing; the links follow it in the Tab order, for the keyboard
    // and for screen readers.
    ApplyTabOrder(this, form);
    OKButton->setFocus();
}

QLabel* TAboutForm::createLabel(const Design::Control& control) {
    QLabel* label = nullptr;
    if (control.link) {
        auto* link = new LinkLabel(DesignText(control.caption), Panel1);
        connect(link, &LinkLabel::clicked, this, [this, link] {
            if (link == URLAddressLabel) runHandler(&AboutDialog::URLAddressLabelClick);
            if (link == MailAddressLabel) runHandler(&AboutDialog::MailAddressLabelClick);
        });
        label = link;
    } else {
        label = new QLabel(DesignText(control.caption), Panel1);
        label->setFocusPolicy(Qt::NoFocus);
    }
    label->setFont(DesignFont(control.font));
    const Qt::Alignment across = control.align == Design::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    ApplyDesign(label, control);
    if (control.textWidth) {
        // The width follows the text, as an auto-sized label's does.
        QRect geometry = DesignRect(control.rect);
        geometry.setWidth(QFontMetrics(label->font()).horizontalAdvance(label->text()));
        label->setGeometry(geometry);
    }
    if (const std::optional<Design::Colour>& colour = control.font.colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(colour->red, colour->green, colour->blue));
        label->setPalette(palette);
    }
    if (control.link) label->setCursor(Qt::PointingHandCursor);
    return label;
}

void TAboutForm::runHandler(void (AboutDialog::*handler)()) {
    m_run.handle([this, handler] { (m_logic.*handler)(); });
}

void TAboutForm::setVersionText(const std::string& text) {
    Version->setText(QString::fromStdString(text));
}

void TAboutForm::setCopyrightText(const std::string& text) {
    Copyright->setText(QString::fromStdString(text));
}

void TAboutForm::focusOkButton() {
    OKButton->setFocus();
}

void TAboutForm::done(int result) {
    runHandler(&AboutDialog::FormClose);
    QDialog::done(result);
}

// The close box, Alt+F4 and close() end the dialog with the cancel result.
void TAboutForm::reject() {
    done(ModalResultCancel);
}

void TAboutForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        // Drawn for the density of the screen the dialog now stands on.
        ProgramIcon->setPixmap(AppIconImage32(devicePixelRatio()));
        runHandler(&AboutDialog::FormShow);
    }
    QDialog::showEvent(event);
}

void TAboutForm::setVisible(bool visible) {
    // Placed before the window is mapped, so that the window manager puts it there at once.
    if (visible && !m_placed) {
        CentreOnScreen(this, parentWidget());
        m_placed = true;
    }
    QDialog::setVisible(visible);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // OKButton is also the cancel button: Esc presses it, giving the OK result.
    if (!HandleDesignKey(this, m_form.window(), event)) QDialog::keyPressEvent(event);
}

}  // namespace nixer
