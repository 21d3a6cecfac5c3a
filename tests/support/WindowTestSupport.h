#pragma once
// What the window tests share: the program's windows on a fake platform
// installed at "C:\Games\Halo\ozo", and small helpers.
#include "app/MainWindows.h"
#include "gui/common/ButtonPlus.h"
#include "support/FakePlatform.h"
#include "support/WindowChecks.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace ozo::testing {

class WindowsTest : public ::testing::Test {
protected:
    // The application folder as installed: its Rapid Switch folder and a
    // recorded Halo CE location, so that loading the main windows is silent.
    WindowsTest() : windows(std::make_unique<MainWindows>(platform))
    {
        platform.addFolder(std::string(installedFolder) + "\\RapidSwitch");
        platform.addFile(std::string(installedFolder) + "\\CE.ini", "D:\\Halo CE\\haloce.exe\r\n");
    }
    ~WindowsTest() override;

    Form1& form1() { return windows->showNormalMode(); }
    CE& ce();

    FakePlatform platform{installedFolder};
    std::unique_ptr<MainWindows> windows;
};

// Lets windows closed with "destroy on close" go.
void destroyClosedWindows();

// The visible top-level windows of a class name.
int countWindows(const char* className);

// Clicks a button as the user does.
void click(QWidget* button);

} // namespace ozo::testing
