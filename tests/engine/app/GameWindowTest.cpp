#include "engine/app/ApplicationManager.h"
#include "engine/app/GameWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class FocusRecorder : public CApplicationManager
{
public:
    FocusRecorder() : CApplicationManager(false) {}
    void OnFocusChanged(bool lost) override { focus.push_back(lost); }
    std::vector<bool> focus;
};

TEST(GameWindow, MessagesOfTheWindowProcedure)
{
    FocusRecorder manager;
    CGameWindow window;
    ASSERT_TRUE(window.Create("Kestrova Studios: Crestwing", 800, 600));
    while (window.Platform().HasMessage())
        window.PumpMessages();
    manager.focus.clear();

    EXPECT_TRUE(window.PumpMessages()) << "an empty queue returns at once";

    window.Platform().InjectMessage(platform::WindowMessage::SetFocus);
    window.Platform().InjectMessage(platform::WindowMessage::FocusLost);
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_EQ(manager.focus, (std::vector<bool>{false})) << "two messages take two calls";
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_EQ(manager.focus, (std::vector<bool>{false, true}));

    window.Platform().InjectMessage(platform::WindowMessage::Destroy);
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_EQ(manager.m_quitFlag, 1);
    EXPECT_FALSE(window.PumpMessages()) << "the quit message follows the destroy";
}
} // namespace
