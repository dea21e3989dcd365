// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a window whose design names a control it does not have, as the
// command line says; a debug build must stop in the builder.

#include "app/ControlSpec.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {
// clang-format off
constexpr ControlSpec kUnknownParent[] = {
    {.name = "Frame1", .kind = ControlKind::Frame, .caption = "Frame", .box = {0, 0, 1000, 1000}},
    {.name = "optA", .kind = ControlKind::Option, .caption = "A", .box = {120, 240, 600, 372}, .parent = "Frame2"},
};

constexpr ControlSpec kUnknownBuddy[] = {
    {.name = "Label1", .kind = ControlKind::Label, .caption = "Name", .box = {0, 0, 600, 252}, .buddy = "txtNmae"},
    {.name = "txtName", .kind = ControlKind::TextBox, .box = {600, 0, 600, 288}},
};

constexpr ControlSpec kTwoBoxes[] = {
    {.name = "txtA", .kind = ControlKind::TextBox, .box = {0, 0, 600, 288}},
    {.name = "txtB", .kind = ControlKind::TextBox, .box = {0, 300, 600, 288}},
};
// clang-format on
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QWidget window;
    window.setObjectName(QStringLiteral("frmBad"));
    const char* fault = argv[1];
    if (std::strcmp(fault, "parent") == 0)
        buildControls(&window, kUnknownParent);
    else if (std::strcmp(fault, "buddy") == 0)
        buildControls(&window, kUnknownBuddy);
    else if (std::strcmp(fault, "tab") == 0) {
        buildControls(&window, kTwoBoxes);
        chainTabOrder(&window, {"txtA", "txtC", "txtB"});
    } else if (std::strcmp(fault, "none") == 0) {
        buildControls(&window, kTwoBoxes);
        chainTabOrder(&window, {"txtA", "txtB"});
    } else
        return 2;
    std::puts("built");
    return 0;
}
