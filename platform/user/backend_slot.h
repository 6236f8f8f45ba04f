// Where the installed backend is kept. The window table reaches it first so that the backend, built
// before the table, is destroyed after it at exit: native windows must never outlive their backend.
#pragma once

#include <memory>

#include "user/backend.h"

namespace modlab::user {

std::unique_ptr<Backend>& backendSlot();

}  // namespace modlab::user
