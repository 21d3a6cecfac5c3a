#pragma once
// Checks shared by the window tests: where a control stands and what it says.
#include "gui/common/Twips.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace ozo::testing {

struct Placement {
    const char* name;
    int left, top, width, height; // twips, relative to the window's client area or the frame
};

// Every control of the table stands at its place.
inline void expectPlacements(QWidget* window, std::initializer_list<Placement> placements)
{
    for (const auto& p : placements) {
        auto* control = window->findChild<QWidget*>(p.name);
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), Twips::rect(p.left, p.top, p.width, p.height)) << p.name;
    }
}

} // namespace ozo::testing
