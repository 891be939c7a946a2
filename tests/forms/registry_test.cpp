/*
 * Tests TRegistry against the current user's hive under one test key, checking what it writes
 * through the raw registry helpers. Opening keys moves a current key and path that later reads,
 * writes, info queries and deletes act on. Each writer stores a fixed value type and byte layout.
 * Each reader accepts only certain types and sizes and raises ERegistryException otherwise.
 * TRegKey is checked on its own for handle ownership across moves and repeated closes.
 */
#include "forms/registry.h"

#include "tests/support/rawregistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Every path below is relative to HKEY_CURRENT_USER, the default root.
constexpr const char* kTestKey = "Software\\Orvo\\Zanthe Tests\\TRegistry";

// FKey gives the raw view of the test key. The first test expects the key to be absent when a test
// starts, so nothing written here may carry over from one test to the next.
class RegistryTest : public testing::Test {
 protected:
  // It is built before each test body runs, so any TRegistry in the test is created after it.
  TOwnedKey FKey{kTestKey};
};

TEST_F(RegistryTest, OpeningWithoutCreatingFailsAndKeepsTheCurrentKey) {
  TRegistry registry;
  EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
  EXPECT_EQ(registry.CurrentKey(), nullptr);
  // With create false, a missing key is neither opened nor made.
  EXPECT_FALSE(registry.OpenKey(kTestKey, false));
  EXPECT_FALSE(FKey.Exists());
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  EXPECT_TRUE(FKey.Exists());
  HKEY opened = registry.CurrentKey();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(registry.CurrentPath(), kTestKey);
  // A failed open leaves the key that was already open, and its path, in place.
  EXPECT_FALSE(registry.OpenKey("Missing", false));
  EXPECT_EQ(registry.CurrentKey(), opened);
  EXPECT_EQ(registry.CurrentPath(), kTestKey);
}

TEST_F(RegistryTest, RelativePathsStartAtTheCurrentKeyAndABackslashAtTheRoot) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  // A path with no leading backslash is joined to the current path, so this creates and opens the
  // key Inner under the test key.
  ASSERT_TRUE(registry.OpenKey("Inner", true));
  EXPECT_EQ(registry.CurrentPath(), std::string(kTestKey) + "\\Inner");
  registry.WriteInteger("Here", 5);
  EXPECT_EQ(TRawKey(std::string(kTestKey) + "\\Inner").Get("Here"),
            (TRawValue{REG_DWORD, DwordBytes(5)}));
  // A leading backslash starts again from the root key, which brings the current path back to the
  // test key itself.
  ASSERT_TRUE(registry.OpenKey(std::string("\\") + kTestKey, false));
  EXPECT_EQ(registry.CurrentPath(), kTestKey);
  EXPECT_TRUE(registry.KeyExists("Inner"));
  EXPECT_TRUE(registry.DeleteKey("Inner"));
  EXPECT_FALSE(registry.KeyExists("Inner"));
}

TEST_F(RegistryTest, WritersStoreTheTabledFormats) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  // -2 is stored as a DWORD by its two's-complement bits, 0xFFFFFFFE, and a bool as the DWORD 1 or
  // 0.
  registry.WriteInteger("Integer", -2);
  registry.WriteBool("True", true);
  registry.WriteBool("False", false);
  registry.WriteString("Text", "abc");
  registry.WriteExpandString("Expand", "%TEMP%");
  // Float and DateTime values are stored as REG_BINARY holding the 8 bytes of the double. Strings
  // keep REG_SZ or REG_EXPAND_SZ, with %TEMP% left unexpanded.
  registry.WriteFloat("Float", 1.5);
  // A Currency is stored as the 8 bytes of its raw integer, here 123456789, also as REG_BINARY.
  registry.WriteCurrency("Currency", Currency{123456789});
  registry.WriteDateTime("DateTime", 36526.25);
  registry.WriteBinaryData("Binary", "\x01\x02\x03", 3);
  EXPECT_EQ(FKey.Get("Integer"), (TRawValue{REG_DWORD, DwordBytes(0xFFFFFFFE)}));
  EXPECT_EQ(FKey.Get("True"), (TRawValue{REG_DWORD, DwordBytes(1)}));
  EXPECT_EQ(FKey.Get("False"), (TRawValue{REG_DWORD, DwordBytes(0)}));
  EXPECT_EQ(FKey.Get("Text"), (TRawValue{REG_SZ, "abc"}));
  EXPECT_EQ(FKey.Get("Expand"), (TRawValue{REG_EXPAND_SZ, "%TEMP%"}));
  EXPECT_EQ(FKey.Get("Float"), (TRawValue{REG_BINARY, DoubleBytes(1.5)}));
  EXPECT_EQ(FKey.Get("Currency"), (TRawValue{REG_BINARY, QwordBytes(123456789)}));
  EXPECT_EQ(FKey.Get("DateTime"), (TRawValue{REG_BINARY, DoubleBytes(36526.25)}));
  EXPECT_EQ(FKey.Get("Binary"), (TRawValue{REG_BINARY, std::string("\x01\x02\x03", 3)}));
}

TEST_F(RegistryTest, DataInfoReportsTypeAndSize) {
  // The string is stored with its terminating NUL, so its size is 4.
  FKey.Set("Text", REG_SZ, std::string("abc\0", 4));
  FKey.Set("Number", REG_DWORD, DwordBytes(1));
  FKey.Set("Quad", REG_QWORD, QwordBytes(1));
  TRegistry registry;
  TRegDataInfo info;
  // Without an open key, info queries fail instead of looking anywhere.
  EXPECT_FALSE(registry.GetDataInfo("Text", info)) << "no key is open";
  ASSERT_TRUE(registry.OpenKey(kTestKey, false));
  ASSERT_TRUE(registry.GetDataInfo("Text", info));
  EXPECT_EQ(info.RegData, rdString);
  EXPECT_EQ(info.DataSize, 4u);
  EXPECT_EQ(registry.GetDataType("Number"), rdInteger);
  // REG_QWORD has no data kind of its own and reports rdUnknown, but its size of 8 is still
  // reported. A missing value reports size -1.
  EXPECT_EQ(registry.GetDataType("Quad"), rdUnknown);
  EXPECT_EQ(registry.GetDataSize("Quad"), 8);
  EXPECT_EQ(registry.GetDataSize("Missing"), -1);
  EXPECT_TRUE(registry.ValueExists("Number"));
  EXPECT_TRUE(registry.DeleteValue("Number"));
  EXPECT_FALSE(registry.ValueExists("Number"));
}

// A stored value and whether each reader accepts it.
struct ReadCase {
  const char* name;
  DWORD type;
  std::string data;
  const char* reader;  // "Integer", "Float", "String" or "Binary4"
  bool readable;
};

class RegistryReadTest : public RegistryTest, public testing::WithParamInterface<ReadCase> {};

// The case table is the rule: each reader accepts only the value types and byte counts marked
// readable, and anything else raises ERegistryException.
TEST_P(RegistryReadTest, ReaderRaisesOnWrongTypeOrSize) {
  const ReadCase& c = GetParam();
  FKey.Set("Value", c.type, c.data);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, false));
  // The reader names come from the table, and any name not matched falls into the last branch,
  // which reads binary data.
  std::string reader = c.reader;
  std::function<void()> read;
  if (reader == "Integer")
    read = [&] { registry.ReadInteger("Value"); };
  else if (reader == "Float")
    read = [&] { registry.ReadFloat("Value"); };
  else if (reader == "String")
    read = [&] { registry.ReadString("Value"); };
  else {
    // Reads into a 4-byte buffer, so stored data longer than the buffer must raise.
    read = [&] {
      char buffer[4];
      registry.ReadBinaryData("Value", buffer, sizeof buffer);
    };
  }
  if (c.readable)
    EXPECT_NO_THROW(read());
  else
    EXPECT_THROW(read(), ERegistryException);
}

// Integers accept REG_DWORD of 4 bytes or fewer (1 byte passes, 8 fail), but not text or binary.
// Floats accept REG_BINARY of exactly 8 bytes. Strings accept REG_SZ, REG_EXPAND_SZ and an empty
// REG_DWORD, but not multi-strings. Binary reads accept REG_BINARY that fits the buffer.
INSTANTIATE_TEST_SUITE_P(
    Formats, RegistryReadTest,
    testing::Values(ReadCase{"DwordAsInteger", REG_DWORD, DwordBytes(7), "Integer", true},
                    ReadCase{"ShortDwordAsInteger", REG_DWORD, "\x01", "Integer", true},
                    ReadCase{"LongDwordAsInteger", REG_DWORD, QwordBytes(7), "Integer", false},
                    ReadCase{"TextAsInteger", REG_SZ, "7", "Integer", false},
                    ReadCase{"BinaryAsInteger", REG_BINARY, DwordBytes(7), "Integer", false},
                    ReadCase{"EightBytesAsFloat", REG_BINARY, DoubleBytes(2), "Float", true},
                    ReadCase{"FourBytesAsFloat", REG_BINARY, DwordBytes(2), "Float", false},
                    ReadCase{"NineBytesAsFloat", REG_BINARY, DoubleBytes(2) + "x", "Float", false},
                    ReadCase{"QwordAsFloat", REG_QWORD, QwordBytes(2), "Float", false},
                    ReadCase{"TextAsString", REG_SZ, "ab", "String", true},
                    ReadCase{"ExpandAsString", REG_EXPAND_SZ, "ab", "String", true},
                    ReadCase{"DwordAsString", REG_DWORD, DwordBytes(7), "String", false},
                    ReadCase{"EmptyDwordAsString", REG_DWORD, "", "String", true},
                    ReadCase{"MultiAsString", REG_MULTI_SZ, std::string("a\0\0", 3), "String",
                             false},
                    ReadCase{"ShortBinary", REG_BINARY, "abc", "Binary4", true},
                    ReadCase{"FullBinary", REG_BINARY, "abcd", "Binary4", true},
                    ReadCase{"LongBinary", REG_BINARY, "abcde", "Binary4", false},
                    ReadCase{"TextAsBinary", REG_SZ, "ab", "Binary4", false}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(RegistryTest, ReadersReturnWhatWasStored) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  // A 2-byte DWORD is read little-endian as 0x1234, the missing high bytes counting as zero.
  FKey.Set("Short", REG_DWORD, "\x34\x12");
  // Strings end at the first NUL, so ab\0cd reads as ab.
  FKey.Set("Nul", REG_SZ, std::string("ab\0cd", 5));
  FKey.Set("Empty", REG_BINARY, "");
  registry.WriteInteger("Integer", -5);
  registry.WriteInteger("Five", 5);
  registry.WriteString("Text", "xyz");
  registry.WriteCurrency("Currency", Currency{-70000});
  registry.WriteTime("Time", 0.75);
  EXPECT_EQ(registry.ReadInteger("Integer"), -5);
  EXPECT_EQ(registry.ReadInteger("Short"), 0x1234);
  EXPECT_TRUE(registry.ReadBool("Five"));
  EXPECT_EQ(registry.ReadString("Text"), "xyz");
  EXPECT_EQ(registry.ReadString("Nul"), "ab");
  // An empty binary value and a missing value both read as the empty string, whereas a missing
  // integer raises.
  EXPECT_EQ(registry.ReadString("Empty"), "");
  EXPECT_EQ(registry.ReadString("Missing"), "");
  EXPECT_EQ(registry.ReadCurrency("Currency"), Currency{-70000});
  EXPECT_EQ(registry.ReadDate("Time"), 0.75);
  EXPECT_THROW(registry.ReadInteger("Missing"), ERegistryException);
}

TEST_F(RegistryTest, WritingWithoutAnOpenKeyRaises) {
  TRegistry registry;
  EXPECT_THROW(registry.WriteInteger("Value", 1), ERegistryException);
  EXPECT_THROW(registry.ReadInteger("Value"), ERegistryException);
}

// Each OpenKey releases the handle it replaces, and CloseKey releases the last one and clears the
// path.
TEST_F(RegistryTest, ClosingReleasesTheKeyHandle) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  HKEY first = registry.CurrentKey();
  // The first handle now fails with ERROR_INVALID_HANDLE when queried.
  ASSERT_TRUE(registry.OpenKey(std::string("\\") + kTestKey, false));
  // Opening another key closed the first one.
  EXPECT_EQ(RegQueryInfoKeyA(first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
  HKEY second = registry.CurrentKey();
  registry.CloseKey();
  EXPECT_EQ(registry.CurrentKey(), nullptr);
  EXPECT_EQ(registry.CurrentPath(), "");
  EXPECT_EQ(RegQueryInfoKeyA(second, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

// The moved-from TRegKey tests false and the target holds the raw handle. A second Close on an
// empty key finds nothing to release and still reports ERROR_SUCCESS.
TEST(RegKey, CloseReportsOnceAndOwnershipMoves) {
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &raw), ERROR_SUCCESS);
  TRegKey key(raw);
  TRegKey moved(std::move(key));
  EXPECT_FALSE(key);
  EXPECT_EQ(moved.Get(), raw);
  EXPECT_EQ(moved.Close(), ERROR_SUCCESS);
  EXPECT_FALSE(moved);
  EXPECT_EQ(moved.Close(), ERROR_SUCCESS);
}

}  // namespace
