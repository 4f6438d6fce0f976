/*
 * Registers substitutes for the design family and builds fonts from it; DesignFontAsDefault swaps
 * one in as the application's font for its own lifetime.
 */
#include "Fonts.h"

#include <QApplication>
#include <QStringList>

namespace nixer {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(
        QString::fromUtf8(DesignFontFamily),
        {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"), QStringLiteral("Noto Sans CJK JP"),
         QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")});
}

QFont DesignFont(int pixelHeight, bool bold) {
    QFont font(QString::fromUtf8(DesignFontFamily));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// The old font is saved before the body replaces it; nested instances must end in reverse order to
// restore it.
DesignFontAsDefault::DesignFontAsDefault() : m_previous(QApplication::font()) {
    QApplication::setFont(DesignFont());
}

DesignFontAsDefault::~DesignFontAsDefault() {
    QApplication::setFont(m_previous);
}

}  // namespace nixer
