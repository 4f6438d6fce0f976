#pragma once

#include <string>

namespace nixer {

// What the About dialog's logic sets on its own controls.
class AboutView {
public:
    AboutView() = default;
    virtual ~AboutView() = default;
    AboutView(const AboutView&) = delete;
    AboutView& operator=(const AboutView&) = delete;

    virtual void setVersionText(const std::string& text) = 0;
    virtual void setCopyrightText(const std::string& text) = 0;
    virtual void focusOkButton() = 0;
};

}  // namespace nixer
