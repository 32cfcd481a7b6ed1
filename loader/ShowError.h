#pragma once

/** Shows a modal native warning box with one OK button and returns when the user has dismissed it.
    Both texts are 8-bit, each byte taken as the character of that code. */
void showError (const char* title, const char* message);
