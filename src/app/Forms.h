// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class FormRegistry;
class QWidget;

// Each tool adds its windows to the registry.
void registerDiceForms(FormRegistry& registry);
void registerCriticalForms(FormRegistry& registry);
void registerMoraleForms(FormRegistry& registry);
void registerWeaponForms(FormRegistry& registry);
// The session log's service, then the windows of our own over the tools.
void registerLogService(FormRegistry& registry);
void registerSessionLogForms(FormRegistry& registry);
void registerTablesForms(FormRegistry& registry);

/// What the program tells Qt about itself before its first window: its name
/// and its desktop entry. No display name, which Qt would append to every
/// title, and no application icon: a window designed without one shows none.
void setUpApplication();

/// Adds every tool window of the program to the shared registry (once).
/// Built with the tools, not with the ground.
void registerAllForms();

/// Once `menu` has first been painted, has the registry's supplier add the
/// tools (FormRegistry::supplyNow), then prepares the windows the menu opens
/// (FormRegistry::prepare), one per turn of the event loop, so that a click
/// waits for at most one of them.
void prepareFormsAfterFirstPaint(QWidget* menu);
