// A backend in front of another, which it owns: every call goes on to the backend behind it. A scripted
// run (the capture tool's host, a page's paced run) extends it and overrides only the calls it changes:
// its clock, its input, its waits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "user/backend.h"

namespace modlab::scripted {

template <class Behind>
class ForwardingBackend : public Backend {
  public:
    std::unique_ptr<NativeWindow> createWindow(const NativeWindowSpec& request) override {
        return behind_->createWindow(request);
    }
    bool pollEvent(BackendEvent& event) override { return behind_->pollEvent(event); }
    void waitForEvent(std::int64_t deadlineNanoseconds) override {
        behind_->waitForEvent(deadlineNanoseconds);
    }
    std::int64_t nowNanoseconds() override { return behind_->nowNanoseconds(); }
    std::int64_t performanceFrequency() override { return behind_->performanceFrequency(); }
    std::int64_t performanceCount() override { return behind_->performanceCount(); }
    bool grantTimer() override { return behind_->grantTimer(); }
    int fullScreenClientWidth() override { return behind_->fullScreenClientWidth(); }
    int messageBox(NativeWindow* owner, const std::string& text, const std::string& caption,
                   unsigned type) override {
        return behind_->messageBox(owner, text, caption, type);
    }
    void setClipboardText(const std::string& text) override { behind_->setClipboardText(text); }

  protected:
    explicit ForwardingBackend(std::unique_ptr<Behind> behind) : behind_(std::move(behind)) {}

    Behind& behind() { return *behind_; }
    const Behind& behind() const { return *behind_; }

  private:
    std::unique_ptr<Behind> behind_;
};

}  // namespace modlab::scripted
