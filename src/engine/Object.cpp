/*
 * Gives each object a fresh id and life flag, and clears the flag on destruction.
 */
#include "engine/Object.h"

#include <atomic>

namespace zoble::engine {
namespace {
std::atomic<int> g_nextId{1};
}

Object::Object() : life_(std::make_shared<detail::Life>()), id_(g_nextId++) {}
Object::Object(const Object&) : Object() {}
Object::~Object() {
  alive_ = false;
  life_->alive = false;
}

}  // namespace zoble::engine
