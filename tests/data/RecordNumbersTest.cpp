// Numbers in server replies and local table files: read only when the field can hold them, and written
// back as they were read.
#include <gtest/gtest.h>

#include "data/PlayerDataManager.h"
#include "data/TableRecords.h"

namespace zoble {
namespace {

// Feeds one field values on both sides of the int range. The limits 2147483647 and -2147483648 are
// read, and the numbers one step beyond are refused, not wrapped or clamped. A number written as
// text is not converted.
TEST(RecordNumbers, AValueItsFieldCannotHoldMakesTheRecordMalformed) {
  struct Case {
    const char* text;
    bool readable;
    int gid;
  };
  const Case cases[] = {
      {R"([{"gid":12}])", true, 12},
      {R"([{"gid":-7}])", true, -7},
      {R"([{"gid":12.9}])", true, 12},  // a fraction is cut as before
      {R"([{"gid":2147483647}])", true, 2147483647},
      {R"([{"gid":-2147483648}])", true, -2147483648},
      {R"([{"gid":2147483648}])", false, 0},
      {R"([{"gid":-2147483649}])", false, 0},
      {R"([{"gid":1e300}])", false, 0},
      {R"([{"gid":-1e300}])", false, 0},
      {R"([{"gid":18446744073709551615}])", false, 0},
      {R"([{"gid":"12"}])", false, 0},
  };
  for (const auto& c : cases) {
    bool readable = true;
    int gid = 0;
    try {
      // Parsing and reading both report trouble as json::exception. An empty result would make
      // at(0) throw another type, which is not caught here and fails the test.
      const auto rows = recordjson::ReadArray<PacketGameLevelData>(json::parse(c.text));
      gid = rows.at(0).gid;
    } catch (const json::exception&) {
      readable = false;
    }
    EXPECT_EQ(readable, c.readable) << c.text;
    if (c.readable) {
      EXPECT_EQ(gid, c.gid) << c.text;
    }
  }
  // Floats: beyond the float range is malformed too.
  EXPECT_THROW(recordjson::ReadArray<PacketDataSpecCoin>(json::parse(R"([{"price":1e300}])")), json::exception);
  EXPECT_FLOAT_EQ(recordjson::ReadArray<PacketDataSpecCoin>(json::parse(R"([{"price":4.99}])")).at(0).price, 4.99f);
}

// The nearest float to 4.99 is about 4.98999977, and writing it with the digits of a double would
// show that. The written text must have the short form again.
TEST(RecordNumbers, CoinPricesAreWrittenAsTheyWereRead) {
  for (const char* price : {"0.99", "4.99", "19.99", "0.1", "100", "0"}) {
    const std::string text = std::string(R"([{"coin":100,"price":)") + price + R"(,"rate":12.5}])";
    const auto rows = recordjson::ReadArray<PacketDataSpecCoin>(json::parse(text));
    const std::string written = recordjson::WriteArray(rows);
    // Whole numbers gain a decimal part when written: 100 becomes 100.0 and 0 becomes 0.0.
    EXPECT_NE(written.find(std::string("\"price\":") + price + (std::string(price).find('.') == std::string::npos ? ".0" : "")),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("\"rate\":12.5"), std::string::npos) << written;
  }
}

}  // namespace
}  // namespace zoble
