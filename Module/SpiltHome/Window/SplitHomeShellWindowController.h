#pragma once

#include "Common/UI/QtWindowController.h"

class SplitHomeWindowController;

// The home window as the application delegate holds it: its root window, whose connection it ends at sign-out and
// at termination.
class SplitHomeShellWindowController final : public QtWindowController {
public:
    explicit SplitHomeShellWindowController(SplitHomeWindowController* controller);

    [[nodiscard]] bool isHomeWindowController() const override { return true; }
    [[nodiscard]] bool isHomeWindowControllerKind() const override { return true; }
    void disconnectHomeStreamer() override;
    // Sign-out: the home connection stops and stays stopped.
    void closeHomeConnection();

    [[nodiscard]] SplitHomeWindowController* home() const;
};
