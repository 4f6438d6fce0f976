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

#include "Accessibility.h"
#include "AppIcon.h"
#include "BuildTexts.h"
#include "ConstDef.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "LinkLabel.h"
#include "NixerUnit.h"
#include "WindowPlacement.h"

namespace nixer {

TAboutForm* AboutForm = nullptr;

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

TAboutForm::TAboutForm(NixerServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_logic(*this, NixerForm, services.opener) {
    AboutForm = this;
    createComponents();
    RunHandler([this] { FormCreate(); });
    for (QLabel* label :
         {ProductName, Version, Copyright, AboutLabel, URLAddressLabel, MailLabel, MailAddressLabel}) {
        FitToText(label);
    }
    MailAddressLabel->move(Accessibility::FollowingLeft(MailAddressLabel->x(), MailLabel->geometry().right() + 1),
                           MailAddressLabel->y());
}

TAboutForm::~TAboutForm() {
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::createComponents() {
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFont(DesignFont());
    setFixedSize(273, 193);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(8, 8, 257, 145);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(105, 162, 64, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(ModalResultOk); });

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(36, 14, 33, 33);
    // The 32 x 32 image at its natural size from the top-left corner, never scaled to the area.
    ProgramIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgramIcon->setScaledContents(false);
    ProgramIcon->setPixmap(AppIconImage32(devicePixelRatio()));

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    ProductName = createLabel(QStringLiteral("Nixer"), QRect(84, 20, 73, 20), DesignFont(21, true), centred);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Version = createLabel(QStringLiteral("Version *.*"), QRect(158, 27, 73, 13), DesignFont(13), centred);
    Version->setObjectName(QStringLiteral("Version"));
    Copyright = createLabel(QString(), QRect(8, 58, 241, 12), DesignFont(), centred);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    AboutLabel = createLabel(QString::fromUtf8(BuildTexts::Description), QRect(16, 80, 225, 12), DesignFont(),
                             centred);
    AboutLabel->setObjectName(QStringLiteral("AboutLabel"));

    URLAddressLabel = createLinkLabel(QString::fromUtf8(BuildTexts::HomePageAddress), QPoint(36, 100),
                                      QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞへｼﾞｬﾝﾌﾟする"),
                                      [this] { RunHandler([this] { URLAddressLabelClick(); }); });
    URLAddressLabel->setObjectName(QStringLiteral("URLAddressLabel"));
    const QString mailCaption = QStringLiteral("Mail : ");
    MailLabel = createLabel(mailCaption,
                            QRect(56, 120, QFontMetrics(DesignFont()).horizontalAdvance(mailCaption), 12),
                            DesignFont(), Qt::AlignLeft | Qt::AlignTop);
    MailLabel->setObjectName(QStringLiteral("MailLabel"));
    MailAddressLabel = createLinkLabel(QString::fromUtf8(BuildTexts::MailAddress), QPoint(88, 120),
                                       QStringLiteral("ﾒｰﾙを送信する"),
                                       [this] { RunHandler([this] { MailAddressLabelClick(); }); });
    MailAddressLabel->setObjectName(QStringLiteral("MailAddressLabel"));

    // OK has the focus at each showing; the links follow it in the Tab order, for the keyboard
    // and for screen readers.
    setTabOrder(OKButton, URLAddressLabel);
    setTabOrder(URLAddressLabel, MailAddressLabel);
    OKButton->setFocus();
}

QLabel* TAboutForm::createLabel(const QString& text, const QRect& geometry, const QFont& font,
                                Qt::Alignment alignment) {
    auto* label = new QLabel(text, Panel1);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(geometry);
    return label;
}

QLabel* TAboutForm::createLinkLabel(const QString& text, const QPoint& position, const QString& hint,
                                    const std::function<void()>& open) {
    QFont font = DesignFont();
    font.setUnderline(true);
    auto* label = new LinkLabel(text, Panel1);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    // The width follows the text, as an auto-sized label's does.
    label->setGeometry(QRect(position, QSize(QFontMetrics(font).horizontalAdvance(text), 12)));
    connect(label, &LinkLabel::clicked, this, open);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
    return label;
}

void TAboutForm::FormCreate() {
    m_logic.FormCreate();
}

void TAboutForm::FormShow() {
    m_logic.FormShow();
}

void TAboutForm::URLAddressLabelClick() {
    m_logic.URLAddressLabelClick();
}

void TAboutForm::MailAddressLabelClick() {
    m_logic.MailAddressLabelClick();
}

void TAboutForm::FormClose() {
    m_logic.FormClose();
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
    RunHandler([this] { FormClose(); });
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
        RunHandler([this] { FormShow(); });
    }
    QDialog::showEvent(event);
}

void TAboutForm::setVisible(bool visible) {
    // Placed before the window is mapped, so that the window manager puts it there at once.
    if (visible && !m_placed) {
        CentreOnScreen(this, NixerForm);
        m_placed = true;
    }
    QDialog::setVisible(visible);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // OKButton is also the cancel button: Esc presses it, giving the OK result.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OKButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace nixer
