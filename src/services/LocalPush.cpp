#include "services/LocalPush.h"

namespace zoble {

namespace {
bool g_init = false;
int g_deletes = 0;
}  // namespace

void LocalPush::Init_Notification() { g_init = true; }
void LocalPush::DeleteAllNotification() {
  if (!g_init) return;
  ++g_deletes;
}
bool LocalPush::IsInit() { return g_init; }
int LocalPush::DeleteCount() { return g_deletes; }
void LocalPush::ResetForTests() {
  g_init = false;
  g_deletes = 0;
}

}  // namespace zoble
