// The host's side of the window's events: what the platform reports is
// handed to BBGlfwGame's static callbacks.
#pragma once

#include "host/host.h"
#include "host/platform/window.h"

// ---------------------------------------------------------------------------
// HostWindowEvents
// ---------------------------------------------------------------------------

class HostWindowEvents : public WindowEvents {
public:
    void OnKey(int key, int action) override { BBGlfwGame::OnKey(key, action); }
    void OnChar(int chr) override;
    void OnMouseButton(int button, int action) override {
        BBGlfwGame::OnMouseButton(button, action);
    }
    void OnMousePos(int x, int y) override { BBGlfwGame::OnMousePos(x, y); }
    void OnWindowClose() override { BBGlfwGame::OnWindowClose(); }
};
