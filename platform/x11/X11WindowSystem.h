#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "WindowSystem.h"
#include "X11Connection.h"
#include "X11TitleDecoder.h"

namespace nixer {

// The top-level windows of one X display and the close request their own Close command makes.
class X11WindowSystem final : public WindowSystem {
public:
    explicit X11WindowSystem(std::shared_ptr<X11Connection> connection);

    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override;
    void postClose(WindowId window) override;
    CloseReport flush() override;

private:
    std::shared_ptr<X11Connection> m_connection;
    X11TitleDecoder m_decoder;
    std::vector<xcb_window_t> m_pendingCloses;
    bool m_saidListCut = false;
};

}  // namespace nixer
