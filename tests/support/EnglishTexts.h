#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace nixer::test {

// The windows' English texts, each beside the design's Japanese; a text not listed is the same in
// both. Until the catalogue serves them, the window tests show the windows in English with these.
inline constexpr std::pair<std::string_view, std::string_view> EnglishTexts[] = {
    {"閉じたInternet Explorerの一覧。", "List of the closed Internet Explorer windows."},
    {"閉じたInternet Explorerの一覧", "List of the closed Internet Explorer windows"},
    {"再度、Internet Explorerを全て閉じる。", "Close all Internet Explorer windows again."},
    {"環境設定", "Settings"},
    {"ﾊﾞｰｼﾞｮﾝ情報", "Version Information"},
    {"終了。設定した時間を経過すると、自動的に終了します。",
     "Exit. Nixer also exits by itself once the set time has passed."},
    {"状態", "Status"},
    {"起動後、自動的に終了する", "Exit automatically after starting"},
    {"チェックすると、起動後、自動的にNixerが終了します。",
     "When checked, Nixer exits by itself after it starts."},
    {"自動終了するまでの時間", "Time until the automatic exit"},
    {"自動終了するまでの時間を秒の単位で設定します。\r\n0秒を設定すると、自動終了は無効となります。",
     "Sets the time until the automatic exit, in seconds.\r\nSetting 0 seconds turns the automatic exit "
     "off."},
    {"登 録", "Save"},
    {"ｷｬﾝｾﾙ", "Cancel"},
    {"ﾎｰﾑﾍﾟｰｼﾞへｼﾞｬﾝﾌﾟする", "Go to the home page"},
    {"ﾒｰﾙを送信する", "Send an e-mail"},
};

inline std::string English(std::string_view designText) {
    for (const auto& [japanese, english] : EnglishTexts) {
        if (japanese == designText) return std::string(english);
    }
    return std::string(designText);
}

}  // namespace nixer::test
