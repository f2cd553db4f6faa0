/*
 * Exercises the engine's helper services: encryption, compression, JSON records, logging, file
 * access, input, camera and collider lookup, and sound. The cipher and gzip tests only compare
 * return values, while the frame-driven tests build a Harness and call Step so that injected
 * events, delays and playing clips advance. Much of the state sits behind static calls such as
 * Input and Sound, so those tests create their Harness before they inject, step or play anything.
 * The last test joins the pieces: a tap becomes a press, the camera turns it into a world point,
 * and a collider lookup names the object that was hit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Crypto.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Sound.h"
#include "support/FailingWrites.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

// The 32 characters are used as 32 raw key bytes, not as hex digits; a key of 9 characters is
// refused below.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";

// The texts cover the lengths where padding matters: none, part of a block, exactly one 16-byte
// block, and multi-byte UTF-8, where bytes and characters differ in number.
TEST(Cipher, RoundTripAndBlockShape) {
  for (std::string text : {std::string(), std::string("hello"), std::string(16, 'x'), std::string("한국어 텍스트")}) {
    auto enc = Crypto::EncryptToBase64(text, kKey);
    ASSERT_TRUE(enc);
    EXPECT_EQ(Crypto::DecryptFromBase64(*enc, kKey), text);
  }
  // Padding is added even when the input fills its blocks: 0 bytes become 16, which Base64 writes
  // as 24 characters, and the 32 bytes below become 48.
  EXPECT_EQ(Crypto::EncryptToBase64("", kKey)->size(), 24u) << "one padding block";
  auto twoBlocks = Crypto::AesEcbEncrypt(std::string(32, 'A'), kKey);
  ASSERT_TRUE(twoBlocks);
  EXPECT_EQ(twoBlocks->size(), 48u);
  EXPECT_EQ(twoBlocks->substr(0, 16), twoBlocks->substr(16, 16)) << "ECB: equal blocks give equal cipher blocks";
  EXPECT_FALSE(Crypto::AesEcbEncrypt("x", "short key"));
  EXPECT_FALSE(Crypto::DecryptFromBase64("not base64!", kKey));
  // Cipher text must be a whole number of 16-byte blocks, so 15 bytes give no result instead of a
  // partial one.
  EXPECT_FALSE(Crypto::AesEcbDecrypt(std::string(15, 'a'), kKey));
  EXPECT_EQ(Crypto::Base64Encode("foob"), "Zm9vYg==");
  EXPECT_EQ(Crypto::Base64Decode("Zm9vYmE="), "fooba");
  // Padding is accepted at the end of the text only; an equals sign inside it makes the decode
  // fail.
  EXPECT_FALSE(Crypto::Base64Decode("Zm9=vYmE"));
}

TEST(Gzip, RoundTripAndGarbage) {
  std::string text(5000, 'z');
  text += "end";
  EXPECT_EQ(Gzip::Decompress(Gzip::Compress(text)), text);
  EXPECT_FALSE(Gzip::Decompress("definitely not gzip"));
  // A stream cut in half still starts with a valid header, so this checks that a missing end is
  // reported and the part already unpacked is not returned as a success.
  std::string cut = Gzip::Compress(text);
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(Gzip::Decompress(cut));
}

// The defaults differ from zero and empty where possible, so a test can tell a field that was left
// alone from one that was cleared. The macro lists the fields in the order in which ToJson is
// expected to write them.
struct Packet {
  int id = 7;
  std::string name = "none";
  std::vector<int> values;
  float rate = 1.5f;
  ZOBLE_JSON_RECORD(Packet, id, name, values, rate)
};

// Keys missing from the text keep the member's default: reading only a name leaves id at 7 and
// rate at 1.5. A value of the wrong type fails the whole record and does not fall back to the
// default.
TEST(Json, RecordsKeepFieldOrderAndDefaults) {
  Packet p;
  p.id = 3;
  p.values = {1, 2};
  EXPECT_EQ(JsonUtility::ToJson(p), R"({"id":3,"name":"none","values":[1,2],"rate":1.5})");
  auto back = JsonUtility::FromJson<Packet>(R"({"name":"x"})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, 7);
  EXPECT_EQ(back->name, "x");
  EXPECT_FLOAT_EQ(back->rate, 1.5f);
  Harness h;
  EXPECT_FALSE(JsonUtility::FromJson<Packet>("{broken"));
  EXPECT_FALSE(JsonUtility::FromJson<Packet>(R"({"id":"text"})"));
}

// One value out of range rejects the record, even inside a list. The int cases sit on both sides
// of the 32-bit limits; 4294967297 is 2^32 + 1 and would turn into 1 if it were merely cut to 32
// bits. For float, -3.5e38 lies just past the lowest finite value, about -3.4e38. A fraction is no
// reason to refuse: 12.75 is cut to 12.
TEST(Json, NumbersAFieldCannotHoldMakeTheRecordNotFit) {
  Harness h;
  struct Case {
    const char* text;
    bool fits;
  };
  const Case cases[] = {
      {R"({"id":2147483647})", true},     {R"({"id":-2147483648})", true},  {R"({"id":2147483648})", false},
      {R"({"id":4294967297})", false},    {R"({"id":-2147483649})", false}, {R"({"id":1e300})", false},
      {R"({"id":12.75})", true},          {R"({"values":[1,1e300]})", false}, {R"({"values":[1,"2"]})", false},
      {R"({"rate":1e300})", false},       {R"({"rate":-3.5e38})", false},   {R"({"rate":0.25})", true},
      {R"([1,2])", false},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonUtility::FromJson<Packet>(c.text).has_value(), c.fits) << c.text;
  auto cut = JsonUtility::FromJson<Packet>(R"({"id":12.75,"values":[3,4]})");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->id, 12);
  EXPECT_EQ(cut->values, (std::vector<int>{3, 4}));
}

TEST(LogHook, ReceivesEveryMessageWithItsType) {
  std::vector<LogMessage> got;
  bool echo = Debug::EchoToStderr();
  Debug::EchoToStderr(false);
  // The hook holds a reference to `got`, so it must be removed before that vector goes away. The
  // message logged after the removal proves that it has stopped: the count stays at 4.
  int id = Debug::AddHook([&](const LogMessage& m) { got.push_back(m); });
  Debug::Log("one");
  Debug::LogWarning("two");
  Debug::LogError("three");
  Debug::LogException("four", "Thing.Update");
  Debug::RemoveHook(id);
  Debug::Log("after");
  Debug::EchoToStderr(echo);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].type, LogType::Log);
  EXPECT_EQ(got[1].type, LogType::Warning);
  EXPECT_EQ(got[2].type, LogType::Error);
  EXPECT_EQ(got[3].type, LogType::Exception);
  EXPECT_EQ(got[3].stackTrace, "Thing.Update");
}

TEST(LogFile, MessagesGoToTheFile) {
  Harness h;
  std::string path = h.dataDir() + "/zoble.log";
  Debug::OpenFile(path);
  Debug::LogWarning("to the file");
  Debug::OpenFile("");
  auto text = File::ReadAllText(path);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("[Warning] to the file"), std::string::npos);
}

// Only plain file names are accepted in the data folder: a path into a subfolder is refused just
// like one that climbs out.
TEST(Files, PathsStayInsideTheirFolders) {
  Harness h;
  EXPECT_FALSE(File::InDataFolder("../escape.txt"));
  EXPECT_FALSE(File::InDataFolder("sub/x.txt"));
  auto p = File::InDataFolder("Option.txt");
  ASSERT_TRUE(p);
  EXPECT_TRUE(File::WriteAllText(*p, "abc"));
  EXPECT_EQ(File::ReadAllText(*p), "abc");
  EXPECT_TRUE(File::Delete(*p));
  EXPECT_FALSE(Resources::LoadText("../CMakeLists"));
  EXPECT_FALSE(Resources::LoadText("No/Such/Resource"));
}

// A write that fails part way (no room left) or at the rename (a folder stands where the file goes)
// reports it, keeps what the file held and leaves no temporary file beside it.
TEST(Files, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  Harness h;
  auto p = File::InDataFolder("Option.txt");
  ASSERT_TRUE(p);
  const std::string folder = std::filesystem::path(*p).parent_path().string();
  ASSERT_TRUE(File::WriteAllText(*p, "old"));
  const auto before = zoble::test::FolderListing(folder);
  {
    // The limit of 64 bytes lets the write begin but not finish its 100000 bytes. It ends with
    // this scope, before the checks read the file and list the folder.
    zoble::test::FileSizeLimit limit(64);
    EXPECT_FALSE(File::WriteAllText(*p, std::string(100000, 'n')));
  }
  EXPECT_EQ(File::ReadAllText(*p), "old");
  EXPECT_EQ(zoble::test::FolderListing(folder), before);

  auto taken = File::InDataFolder("Taken.txt");
  ASSERT_TRUE(taken);
  // Makes a folder with the file's own name and something in it, so the test also notices if a
  // failed write removes what stood there.
  std::filesystem::create_directories(*taken + "/inside");
  const auto withFolder = zoble::test::FolderListing(folder);
  EXPECT_FALSE(File::WriteAllText(*taken, "new"));
  EXPECT_TRUE(std::filesystem::is_directory(*taken + "/inside"));
  EXPECT_EQ(zoble::test::FolderListing(folder), withFolder);
}

// Injected events wait in a queue until the next Step. A press or release is reported for one
// frame, while the held state lasts from press to release.
TEST(Input, InjectedEventsShowInTheNextFrame) {
  Harness h;
  std::vector<InputEvent::Kind> heard;
  Input::AddListener([&](const InputEvent& e) { heard.push_back(e.kind); });
  Input::InjectPointerDown({100, 200});
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "applied in the next input step";
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{100, 200, 0}));
  h.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::InjectPointerUp({110, 200});
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Input::InjectTouch(TouchPhase::Began, {5, 5});
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::InjectTouch(TouchPhase::Moved, {8, 9});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the touch's previous position: (8, 9) - (5, 5) = (3, 4). The next
  // frame brings no touch event, so the same touch turns Stationary.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{3, 4}));
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectTouch(TouchPhase::Ended, {8, 9});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays readable for one frame, so that game code can see its last phase, and is
  // dropped in the next.
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::InjectKeyDown(KeyCode::Escape);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
  // One call per injected event: pointer down and up, three touch phases and one key. The
  // Stationary frame adds none.
  EXPECT_EQ(heard.size(), 6u);
  EventSystem::enabled(false);
  EXPECT_FALSE(EventSystem::enabled());
}

// An orthographic size of 640 is half the view's height, so on a screen 1280 high one pixel is one
// world unit. The screen's centre (360, 640) then maps to the camera's (100, 50), and depth 10
// from z -10 gives z 0. The left edge lies 360 units from the centre.
TEST(Camera, ConversionsAndPicking) {
  Harness h;  // headless screen 720 x 1280
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag("MainCamera");
  camGo->transform()->position({100, 50, -10});
  Camera* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize(640);
  EXPECT_EQ(Camera::main(), cam);
  Vector3 centre = cam->ScreenToWorldPoint({360, 640, 10});
  EXPECT_NEAR(centre.x, 100, 1e-3);
  EXPECT_NEAR(centre.y, 50, 1e-3);
  EXPECT_NEAR(centre.z, 0, 1e-3);
  Vector3 corner = cam->ScreenToWorldPoint({0, 0, 0});
  EXPECT_NEAR(corner.x, 100 - 360, 1e-3);
  Vector3 back = cam->WorldToScreenPoint({150, 20, 0});
  Vector3 again = cam->ScreenToWorldPoint(back);
  EXPECT_NEAR(again.x, 150, 1e-3);
  EXPECT_NEAR(again.y, 20, 1e-3);
  EXPECT_NEAR(cam->WorldToViewportPoint({100, 50 + 640, 0}).y, 1, 1e-5);

  GameObject* box = GameObject::Create("box");
  box->transform()->position({10, 10, 0});
  box->transform()->localScale({2, 2, 1});
  // Scale multiplies the size: 10 x 4 becomes 20 x 8 around (10, 10), so y runs from 6 to 14 and
  // the point at y 15 misses.
  box->AddComponent<BoxCollider2D>()->size({10, 4});
  GameObject* coin = GameObject::Create("coin");
  coin->transform()->position({12, 10, -1});
  coin->AddComponent<CircleCollider2D>()->radius(1);
  EXPECT_EQ(Physics2D::OverlapPoint({19, 10})->gameObject(), box) << "scaled box reaches x 0..20";
  EXPECT_EQ(Physics2D::OverlapPoint({12.5f, 10})->gameObject(), coin) << "nearer the camera wins";
  EXPECT_EQ(Physics2D::OverlapPoint({10, 15}), nullptr);
  coin->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({12.5f, 10})->gameObject(), box);
  // A ray without a direction still reports the collider it starts in, here the box, as the coin
  // is inactive.
  EXPECT_TRUE(Physics2D::Raycast({12, 10}, {0, 0}));
}

// Frames last 0.02 s. The 0.06 s delay therefore runs out on the third frame, and the first clip,
// 0.1 s long, is over by the sixth, which also frees its place in the group. A refused sound
// returns 0, so real ids are above 0.
TEST(Sound, CapsDelaysAndEndCallbacks) {
  Harness h;
  SilentSoundBackend* s = Sound::silent();
  ASSERT_NE(s, nullptr);
  s->clipLength = 0.1f;
  int ended = 0;
  Sound::SetGroupCap("drop", 1);
  int a = Sound::PlayEffect("BlockDrop", false, 0, [&] { ++ended; }, "drop");
  EXPECT_GT(a, 0);
  EXPECT_EQ(Sound::PlayEffect("BlockDrop", false, 0, {}, "drop"), 0) << "group at its cap";
  int d = Sound::PlayEffect("Later", false, 0.06f);
  h.Step(2);
  EXPECT_EQ(s->CountEffects("Later"), 0);
  h.Step(1);
  EXPECT_EQ(s->CountEffects("Later"), 1);
  h.Step(3);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Sound::IsPlaying(a));
  EXPECT_GT(Sound::PlayEffect("BlockDrop", false, 0, {}, "drop"), 0) << "room again";
  int loop = Sound::PlayEffect("Loop", true, 0, [&] { ++ended; });
  h.Step(20);
  EXPECT_TRUE(Sound::IsPlaying(loop));
  Sound::StopAllEffects();
  // Stopping a sound also calls its end callback; the loop would never have reached its end by
  // itself.
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(Sound::IsPlaying(d));
  Sound::PlayMusic("Lobby", 1.f);
  Sound::PlayMusic("Lobby", 1.f);
  Sound::PlayMusic("Game", 0.5f);
  int musicCalls = 0;
  for (auto& c : s->calls) musicCalls += c.what == "music";
  // Asking for the music that is already playing does not start it again, so three requests reach
  // the backend as two calls.
  EXPECT_EQ(musicCalls, 2);
  EXPECT_EQ(Sound::currentMusic(), "Game");
}

}  // namespace

namespace {

// Reads input the way game code does: on a press, pick the collider under the pointer.
class Picker : public Component {
 public:
  std::vector<std::string> picked;

 protected:
  void Update() override {
    // True only in the frame of the press, so a tap is picked once however long the pointer is
    // held.
    if (!Input::GetMouseButtonDown(0)) return;
    Vector3 w = Camera::main()->ScreenToWorldPoint(Input::mousePosition());
    if (Collider2D* c = Physics2D::OverlapPoint(Vector2(w))) picked.push_back(c->gameObject()->name());
  }
};

TEST(Harness, TapGoesThroughThePlayersInputPath) {
  Harness h;
  GameObject* cam = GameObject::Create("cam");
  // No tag is set here, yet Picker calls Camera::main() without a null check, so an untagged
  // camera must be found too.
  cam->AddComponent<Camera>()->orthographicSize(640);
  GameObject* target = GameObject::Create("target");
  target->transform()->position({100, 0, 0});
  target->AddComponent<BoxCollider2D>()->size({50, 50});
  auto* picker = GameObject::Create("picker")->AddComponent<Picker>();
  // Screen (460, 640) is world (100, 0), the middle of the target. The second tap lands at (-350,
  // -630), where nothing stands, and must add no name.
  h.Tap({360 + 100, 640});
  h.Tap({10, 10});
  EXPECT_EQ(picker->picked, (std::vector<std::string>{"target"}));
}

}  // namespace
