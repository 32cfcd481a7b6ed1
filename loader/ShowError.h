#pragma once

/** Shows a modal native warning box with one OK button and returns when the user has dismissed it.
    Both texts are UTF-8: the title is the product name as the module's file name gives it, so the
    box shows it as Windows shows the file. */
void showError (const char* title, const char* message);
