#pragma once

class FormRegistry;

// Each tool adds its windows to the registry.
void registerDiceForms(FormRegistry& registry);
void registerCriticalForms(FormRegistry& registry);
void registerMoraleForms(FormRegistry& registry);
void registerWeaponForms(FormRegistry& registry);

/// Adds every tool window of the program to the shared registry (once).
void registerAllForms();
