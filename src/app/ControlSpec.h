// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <initializer_list>
#include <span>

// A window's design as data: one row per control, in twips.

enum class ControlKind {
    Label,         // CaptionLabel
    TextBox,       // QLineEdit
    ComboEdit,     // QComboBox with an editable text
    ComboList,     // QComboBox, pick from the list only
    Frame,         // QGroupBox holding option buttons
    Option,        // QRadioButton
    CheckBox,      // QCheckBox
    Image,         // stretched picture
    AniButton,     // AniPushButton
    CommandButton, // QPushButton
    RichText,      // read-only QTextEdit
};

enum class TextAlign {
    Left,
    Center,
    Right,
};

/// Style flags of a control row.
enum ControlFlag : unsigned {
    NoFlags = 0,
    RedText = 1u << 0,    // red instead of yellow
    Border = 1u << 1,     // single-line border, black ground
    WordWrap = 1u << 2,   // label text wraps at word boundaries
    Locked = 1u << 3,     // text box: selectable, not editable
    Hidden = 1u << 4,     // never visible
    BoxAtRight = 1u << 5, // check box drawn right of its caption
    Checked = 1u << 6,    // option or check box selected at load
    Bold = 1u << 7,       // bold font
    TypedInput = 1u << 8, // text box taking typed input: I-beam pointer
};

struct TwipsBox
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ControlSpec
{
    const char* name = "";
    ControlKind kind = ControlKind::Label;
    const char* caption = ""; // caption or initial text; for an image, its accessible name
    TwipsBox box;
    double points = 0; // Times New Roman at this size; 0 keeps the window's font
    TextAlign align = TextAlign::Left;
    unsigned flags = NoFlags;
    const char* parent = nullptr;  // name of the frame it stands in
    const char* buddy = nullptr;   // label: the text or combo box it names
    const char* picture = nullptr; // image: resource path
};

/// Pixels for a length in twips (1440 per inch) at the primary screen's logical DPI.
int twipsToPixels(double twips);

/// Creates the controls of `specs` on `window`, in order, with their names,
/// captions, geometry, fonts, colours, pointers and accessible names.
void buildControls(QWidget* window, std::span<const ControlSpec> specs);

/// Chains the tab order through the named children of `window`, in order.
void chainTabOrder(QWidget* window, std::initializer_list<const char*> names);
