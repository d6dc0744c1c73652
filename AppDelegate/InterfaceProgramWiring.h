#pragma once

class QApplication;

// What the libraries need from the interface toolkit of the running program.
class InterfaceProgramWiring final {
public:
    InterfaceProgramWiring() = delete;

    // Once the application object exists: the light look is set and kept whatever the desktop's theme, every
    // page's page-view event goes to the report limits, the main screen's size and scale reach the analytics,
    // feedback and image libraries (and follow the primary screen), and every text field of the program takes the
    // editing shortcuts.
    static void install(QApplication& application);
};
