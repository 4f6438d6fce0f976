#pragma once

#include <string>
#include <string_view>

namespace nixer {

// The three values the settings dialog's logic works on, and its closing. Plain reads and
// writes: setting the check state here runs no handler (SettingDialog adds that rule).
class SettingView {
public:
    SettingView() = default;
    virtual ~SettingView() = default;
    SettingView(const SettingView&) = delete;
    SettingView& operator=(const SettingView&) = delete;

    // The check box's state.
    virtual bool checked() const = 0;
    virtual void setChecked(bool checked) = 0;
    // The delay edit's text, UTF-8.
    virtual std::string editText() const = 0;
    virtual void setEditText(std::string_view text) = 0;
    // Whether the delay edit takes input; its text can be set either way.
    virtual bool editEnabled() const = 0;
    virtual void setEditEnabled(bool enabled) = 0;
    // Ends the modal showing and hides the dialog.
    virtual void closeDialog() = 0;
};

}  // namespace nixer
