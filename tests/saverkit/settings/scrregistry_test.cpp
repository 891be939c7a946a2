/*
 * Tests TScrRegistry and InitialiseRegistry against the Windows registry with GoogleTest,
 * comparing what each call returns with the raw type and bytes it leaves stored. Each fixture
 * holds a raw key handle, FKey, that seeds values before a TScrRegistry is built and inspects them
 * afterwards. Every test therefore runs in the same order: seed, construct, call, then check raw
 * storage. Parameterised tables pin the rules for typed, string and binary reads, including when a
 * default is written back, and the storage format of each writer. A second fixture runs
 * InitialiseRegistry on the shared screen saver key and checks which stored values it keeps or
 * replaces.
 */
#include "saverkit/settings/scrregistry.h"

#include "tests/support/rawregistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr const char* kTestKey = "Software\\Orvo\\Zanthe Tests\\TScrRegistry";

// Builds the string from a pointer and a size so that embedded NUL bytes survive; a plain const
// char* would stop at the first NUL, and "ab\0cd" would become "ab".
std::string Text(const char* bytes, size_t size) { return std::string(bytes, size); }

class ScrRegistryTest : public testing::Test {
 protected:
  // Raw handle on the test key, used to seed values and read them back without going through
  // TScrRegistry, so each assertion sees what is really stored.
  TOwnedKey FKey{kTestKey};
};

// The inner scope destroys the registry before the raw check, so the test proves that the default
// 2 stays stored as a DWORD after the object is gone, under the Zanthe subkey rather than the
// fixture key itself.
TEST_F(ScrRegistryTest, MissingSpeedReadsAsTheDefaultAndIsStored) {
  {
    TScrRegistry registry("Software\\Orvo\\Zanthe Tests\\TScrRegistry\\Zanthe");
    EXPECT_EQ(registry.ScrReadInteger("SaverSpeed", 2), 2);
  }
  EXPECT_EQ(TRawKey(std::string(kTestKey) + "\\Zanthe").Get("SaverSpeed"),
            (TRawValue{REG_DWORD, DwordBytes(2)}));
}

// Construction must open and create nothing: CurrentKey stays null and the key does not exist
// until ScrOpenKey runs.
TEST_F(ScrRegistryTest, OpenKeyCreatesTheKeyAndOpensNothingBefore) {
  TScrRegistry registry(kTestKey);
  EXPECT_EQ(registry.CurrentKey(), nullptr);
  EXPECT_EQ(registry.KeyPath(), kTestKey);
  EXPECT_FALSE(FKey.Exists());
  EXPECT_TRUE(registry.ScrOpenKey());
  EXPECT_TRUE(FKey.Exists());
  EXPECT_NE(registry.CurrentKey(), nullptr);
}

// OpenKey first moves the current key to "Software". ScrOpenKey must still reach the full
// configured path from the root rather than from that key, and the write that follows lands in the
// test key.
TEST_F(ScrRegistryTest, OpenKeyStartsAtTheRootWhateverIsOpen) {
  TScrRegistry registry(kTestKey);
  ASSERT_TRUE(registry.OpenKey("Software", false));
  ASSERT_TRUE(registry.ScrOpenKey());
  EXPECT_EQ(registry.CurrentPath(), kTestKey);
  registry.ScrWriteInteger("Here", 1);
  EXPECT_TRUE(FKey.Get("Here").has_value());
}

// A typed read of a stored value: what it returns and what is stored after.
struct TypedCase {
  const char* name;
  const char* kind;  // Integer, Bool, Float, Currency, Date, Time
  // nullopt means the value is not seeded, so the read finds it missing.
  std::optional<TRawValue> before;
  std::string expected;  // the result, printed
  // The raw value expected after the read; nullopt means the value must still be absent.
  std::optional<TRawValue> after;
};

// Each kind is read with a fixed default that matches one of the k* constants below. Any kind not
// matched falls through to Time. std::to_string prints doubles with six decimals, hence
// expectations such as "2.500000". Currency prints only the raw integer in its Value field.
std::string ReadPrinted(TScrRegistry& registry, const std::string& kind) {
  if (kind == "Integer") return std::to_string(registry.ScrReadInteger("Value", 42));
  if (kind == "Bool") return registry.ScrReadBool("Value", true) ? "true" : "false";
  if (kind == "Float") return std::to_string(registry.ScrReadFloat("Value", 2.5));
  if (kind == "Currency")
    return std::to_string(registry.ScrReadCurrency("Value", Currency{25000}).Value);
  if (kind == "Date") return std::to_string(registry.ScrReadDate("Value", 36526.5));
  return std::to_string(registry.ScrReadTime("Value", 0.25));
}

// Inherits ScrRegistryTest so each case gets the same FKey on the test key.
class TypedReadTest : public ScrRegistryTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedReadTest, ReturnsTheValueOrStoresTheDefault) {
  const TypedCase& c = GetParam();
  if (c.before) FKey.Set("Value", c.before->Type, c.before->Data);
  TScrRegistry registry(kTestKey);
  EXPECT_EQ(ReadPrinted(registry, c.kind), c.expected);
  EXPECT_EQ(FKey.Get("Value"), c.after);
}

// The stored form of each default used by ReadPrinted: integers and bools as REG_DWORD, where true
// becomes 1, and every double or currency as an 8-byte REG_BINARY. These are what a rejected or
// missing value is replaced with.
const TRawValue kDword42{REG_DWORD, DwordBytes(42)};
const TRawValue kDword1{REG_DWORD, DwordBytes(1)};
const TRawValue kFloat25{REG_BINARY, DoubleBytes(2.5)};
const TRawValue kCurrency25{REG_BINARY, QwordBytes(25000)};
const TRawValue kDate{REG_BINARY, DoubleBytes(36526.5)};
const TRawValue kTime{REG_BINARY, DoubleBytes(0.25)};

// The table shows that an integer is read only from REG_DWORD data of at most four bytes, taken
// little-endian and signed. For example, "\x34\x12" gives 0x1234 = 4660, no bytes give 0, and
// 0xFFFFFFFF gives -1. Eight bytes or any other type returns the default and overwrites the value
// with it. A bool is any nonzero DWORD. The double and currency kinds need REG_BINARY of exactly
// eight bytes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypedReadTest,
    testing::Values(
        TypedCase{"IntegerMissing", "Integer", std::nullopt, "42", kDword42},
        TypedCase{"IntegerStored", "Integer", TRawValue{REG_DWORD, DwordBytes(7)}, "7",
                  TRawValue{REG_DWORD, DwordBytes(7)}},
        TypedCase{"IntegerNegative", "Integer", TRawValue{REG_DWORD, DwordBytes(0xFFFFFFFF)}, "-1",
                  TRawValue{REG_DWORD, DwordBytes(0xFFFFFFFF)}},
        TypedCase{"IntegerTwoBytes", "Integer", TRawValue{REG_DWORD, "\x34\x12"}, "4660",
                  TRawValue{REG_DWORD, "\x34\x12"}},
        TypedCase{"IntegerNoBytes", "Integer", TRawValue{REG_DWORD, ""}, "0",
                  TRawValue{REG_DWORD, ""}},
        TypedCase{"IntegerEightBytes", "Integer", TRawValue{REG_DWORD, QwordBytes(7)}, "42",
                  kDword42},
        TypedCase{"IntegerAsText", "Integer", TRawValue{REG_SZ, "7"}, "42", kDword42},
        TypedCase{"IntegerAsBinary", "Integer", TRawValue{REG_BINARY, DwordBytes(7)}, "42",
                  kDword42},
        TypedCase{"IntegerAsQword", "Integer", TRawValue{REG_QWORD, QwordBytes(7)}, "42", kDword42},
        TypedCase{"BoolZero", "Bool", TRawValue{REG_DWORD, DwordBytes(0)}, "false",
                  TRawValue{REG_DWORD, DwordBytes(0)}},
        TypedCase{"BoolAnyNonzero", "Bool", TRawValue{REG_DWORD, DwordBytes(5)}, "true",
                  TRawValue{REG_DWORD, DwordBytes(5)}},
        TypedCase{"BoolMissing", "Bool", std::nullopt, "true", kDword1},
        TypedCase{"BoolAsText", "Bool", TRawValue{REG_SZ, "0"}, "true", kDword1},
        TypedCase{"FloatStored", "Float", TRawValue{REG_BINARY, DoubleBytes(-0.125)}, "-0.125000",
                  TRawValue{REG_BINARY, DoubleBytes(-0.125)}},
        TypedCase{"FloatMissing", "Float", std::nullopt, "2.500000", kFloat25},
        TypedCase{"FloatFourBytes", "Float", TRawValue{REG_BINARY, DwordBytes(1)}, "2.500000",
                  kFloat25},
        TypedCase{"FloatNineBytes", "Float", TRawValue{REG_BINARY, DoubleBytes(1) + "x"},
                  "2.500000", kFloat25},
        TypedCase{"FloatAsQword", "Float", TRawValue{REG_QWORD, DoubleBytes(1)}, "2.500000",
                  kFloat25},
        TypedCase{"FloatAsDword", "Float", TRawValue{REG_DWORD, DwordBytes(1)}, "2.500000",
                  kFloat25},
        TypedCase{"CurrencyStored", "Currency", TRawValue{REG_BINARY, QwordBytes(-5)}, "-5",
                  TRawValue{REG_BINARY, QwordBytes(-5)}},
        TypedCase{"CurrencyMissing", "Currency", std::nullopt, "25000", kCurrency25},
        TypedCase{"CurrencySevenBytes", "Currency", TRawValue{REG_BINARY, "1234567"}, "25000",
                  kCurrency25},
        TypedCase{"DateStored", "Date", TRawValue{REG_BINARY, DoubleBytes(40000.75)},
                  "40000.750000", TRawValue{REG_BINARY, DoubleBytes(40000.75)}},
        TypedCase{"DateAsText", "Date", TRawValue{REG_SZ, "2000-01-01"}, "36526.500000", kDate},
        TypedCase{"TimeMissing", "Time", std::nullopt, "0.250000", kTime},
        TypedCase{"TimeFourBytes", "Time", TRawValue{REG_BINARY, "abcd"}, "0.250000", kTime}),
    [](const testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

// String reads: the result and what is stored after.
struct StringCase {
  const char* name;
  // nullopt leaves the value missing.
  std::optional<TRawValue> before;
  std::string expected;
  std::optional<TRawValue> after;
};

class StringReadTest : public ScrRegistryTest, public testing::WithParamInterface<StringCase> {};

// Reads with the default "def" and then checks that the stored value is either untouched or
// replaced by the default text.
TEST_P(StringReadTest, ReturnsTheTextOrStoresTheDefault) {
  const StringCase& c = GetParam();
  if (c.before) FKey.Set("Value", c.before->Type, c.before->Data);
  TScrRegistry registry(kTestKey);
  EXPECT_EQ(registry.ScrReadString("Value", "def"), c.expected);
  EXPECT_EQ(FKey.Get("Value"), c.after);
}

// The default written back as three bytes with no terminating NUL, the same form ScrWriteString
// produces.
const TRawValue kDefaultText{REG_SZ, "def"};

// REG_SZ and REG_EXPAND_SZ are returned up to the first NUL, and %TEMP% is not expanded. Empty
// data of any type reads as "" and is left alone, even for a DWORD or binary value. Non-empty
// DWORD, binary or multi-string data yields "def" and is overwritten with kDefaultText.
INSTANTIATE_TEST_SUITE_P(
    Values, StringReadTest,
    testing::Values(
        StringCase{"Missing", std::nullopt, "def", kDefaultText},
        StringCase{"Text", TRawValue{REG_SZ, "abc"}, "abc", TRawValue{REG_SZ, "abc"}},
        StringCase{"TextWithNul", TRawValue{REG_SZ, Text("ab\0", 3)}, "ab",
                   TRawValue{REG_SZ, Text("ab\0", 3)}},
        StringCase{"UpToTheFirstNul", TRawValue{REG_SZ, Text("ab\0cd", 5)}, "ab",
                   TRawValue{REG_SZ, Text("ab\0cd", 5)}},
        StringCase{"ExpandableIsNotExpanded", TRawValue{REG_EXPAND_SZ, "%TEMP%"}, "%TEMP%",
                   TRawValue{REG_EXPAND_SZ, "%TEMP%"}},
        StringCase{"EmptyText", TRawValue{REG_SZ, ""}, "", TRawValue{REG_SZ, ""}},
        StringCase{"EmptyDword", TRawValue{REG_DWORD, ""}, "", TRawValue{REG_DWORD, ""}},
        StringCase{"EmptyBinary", TRawValue{REG_BINARY, ""}, "", TRawValue{REG_BINARY, ""}},
        StringCase{"Dword", TRawValue{REG_DWORD, DwordBytes(65)}, "def", kDefaultText},
        StringCase{"Binary", TRawValue{REG_BINARY, "abc"}, "def", kDefaultText},
        StringCase{"MultiText", TRawValue{REG_MULTI_SZ, Text("a\0\0", 3)}, "def", kDefaultText}),
    [](const testing::TestParamInfo<StringCase>& info) { return info.param.name; });

// Checks both directions: the write stores exactly "abc" without a terminator, and the read of
// that unterminated data still returns "abc".
TEST_F(ScrRegistryTest, ThreeLettersAreStoredWithoutANul) {
  TScrRegistry registry(kTestKey);
  registry.ScrWriteString("Value", "abc");
  EXPECT_EQ(FKey.Get("Value"), (TRawValue{REG_SZ, "abc"}));
  EXPECT_EQ(registry.ScrReadString("Value", "def"), "abc");
}

// -3 is stored as its 32-bit two's complement 0xFFFFFFFD. Float, date, time and datetime all share
// one 8-byte double layout, and currency is stored as an 8-byte integer. The binary writer stores
// its two bytes, including the leading zero, as given.
TEST_F(ScrRegistryTest, WritersStoreEachKindInItsFormat) {
  TScrRegistry registry(kTestKey);
  registry.ScrWriteInteger("Integer", -3);
  registry.ScrWriteBool("Bool", true);
  registry.ScrWriteFloat("Float", 0.5);
  registry.ScrWriteCurrency("Currency", Currency{10000});
  registry.ScrWriteDate("Date", 1.0);
  registry.ScrWriteTime("Time", 0.5);
  registry.ScrWriteDateTime("DateTime", 1.5);
  registry.ScrWriteBinaryData("Binary", "\x00\x01", 2);
  EXPECT_EQ(FKey.Get("Integer"), (TRawValue{REG_DWORD, DwordBytes(0xFFFFFFFD)}));
  EXPECT_EQ(FKey.Get("Bool"), (TRawValue{REG_DWORD, DwordBytes(1)}));
  EXPECT_EQ(FKey.Get("Float"), (TRawValue{REG_BINARY, DoubleBytes(0.5)}));
  EXPECT_EQ(FKey.Get("Currency"), (TRawValue{REG_BINARY, QwordBytes(10000)}));
  EXPECT_EQ(FKey.Get("Date"), (TRawValue{REG_BINARY, DoubleBytes(1.0)}));
  EXPECT_EQ(FKey.Get("Time"), (TRawValue{REG_BINARY, DoubleBytes(0.5)}));
  EXPECT_EQ(FKey.Get("DateTime"), (TRawValue{REG_BINARY, DoubleBytes(1.5)}));
  EXPECT_EQ(FKey.Get("Binary"), (TRawValue{REG_BINARY, Text("\x00\x01", 2)}));
}

// The stamp keeps both its whole and fractional parts through either reader, so neither
// ScrReadDate nor ScrReadTime truncates to its own part.
TEST_F(ScrRegistryTest, DateTimeReadsBackWhole) {
  TScrRegistry registry(kTestKey);
  registry.ScrWriteDateTime("Stamp", 36526.75);
  EXPECT_EQ(registry.ScrReadDate("Stamp", 0), 36526.75);
  EXPECT_EQ(registry.ScrReadTime("Stamp", 0), 36526.75);
}

// Binary reads into a buffer of four bytes that starts as "????".
struct BinaryCase {
  const char* name;
  std::optional<TRawValue> before;
  // Chooses between the default "DEFS" and a null default.
  bool withDefault;
  // Byte count the read must return.
  int expectedResult;
  std::string expectedBuffer;
  std::optional<TRawValue> after;
};

class BinaryReadTest : public ScrRegistryTest, public testing::WithParamInterface<BinaryCase> {};

TEST_P(BinaryReadTest, FillsTheBufferByTheBinaryRule) {
  const BinaryCase& c = GetParam();
  if (c.before)
    FKey.Set("Value", c.before->Type, c.before->Data);
  else
    FKey.Set("Other", REG_DWORD, DwordBytes(0));  // the key exists; the value does not
  TScrRegistry registry(kTestKey);
  // Prefilled with '?' so any byte the read does not write stays visible in the comparison.
  char buffer[4] = {'?', '?', '?', '?'};
  EXPECT_EQ(
      registry.ScrReadBinaryData("Value", buffer, sizeof buffer, c.withDefault ? "DEFS" : nullptr),
      c.expectedResult);
  EXPECT_EQ(std::string(buffer, sizeof buffer), c.expectedBuffer);
  EXPECT_EQ(FKey.Get("Value"), c.after);
}

const TRawValue kDefaultBinary{REG_BINARY, "DEFS"};

// A missing value returns 0, leaves the buffer untouched and, unlike the other readers, stores no
// default. Data that fits is copied and its length returned; empty data returns 0. Data that is
// too long or of the wrong type, given a default, fills the buffer with "DEFS", returns 4 and
// overwrites the value. Without a default it returns 0 and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, BinaryReadTest,
    testing::Values(
        BinaryCase{"MissingWithDefault", std::nullopt, true, 0, "????", std::nullopt},
        BinaryCase{"MissingWithoutDefault", std::nullopt, false, 0, "????", std::nullopt},
        BinaryCase{"Shorter", TRawValue{REG_BINARY, "ab"}, true, 2, "ab??",
                   TRawValue{REG_BINARY, "ab"}},
        BinaryCase{"Exact", TRawValue{REG_BINARY, "abcd"}, true, 4, "abcd",
                   TRawValue{REG_BINARY, "abcd"}},
        BinaryCase{"Empty", TRawValue{REG_BINARY, ""}, true, 0, "????", TRawValue{REG_BINARY, ""}},
        BinaryCase{"LongerWithDefault", TRawValue{REG_BINARY, "abcde"}, true, 4, "DEFS",
                   kDefaultBinary},
        BinaryCase{"LongerWithoutDefault", TRawValue{REG_BINARY, "abcde"}, false, 0, "????",
                   TRawValue{REG_BINARY, "abcde"}},
        BinaryCase{"TextWithDefault", TRawValue{REG_SZ, "ab"}, true, 4, "DEFS", kDefaultBinary},
        BinaryCase{"DwordWithoutDefault", TRawValue{REG_DWORD, DwordBytes(1)}, false, 0, "????",
                   TRawValue{REG_DWORD, DwordBytes(1)}}),
    [](const testing::TestParamInfo<BinaryCase>& info) { return info.param.name; });

// When the key cannot be created, every read returns its default, the binary read returns 0 and
// leaves the buffer as it was, and writes neither throw nor store anything, so the later read of
// "Value" still gives 10.
TEST_F(ScrRegistryTest, AKeyThatCannotBeOpenedGivesDefaultsAndSilentWrites) {
  // A key name longer than the registry allows cannot be created.
  TScrRegistry registry(std::string(kTestKey) + "\\" + std::string(300, 'k'));
  EXPECT_FALSE(registry.ScrOpenKey());
  EXPECT_EQ(registry.ScrReadInteger("Value", 9), 9);
  EXPECT_EQ(registry.ScrReadString("Value", "def"), "def");
  EXPECT_EQ(registry.ScrReadFloat("Value", 1.25), 1.25);
  char buffer[2] = {'?', '?'};
  EXPECT_EQ(registry.ScrReadBinaryData("Value", buffer, 2, "DE"), 0);
  EXPECT_EQ(std::string(buffer, 2), "??");
  EXPECT_NO_THROW(registry.ScrWriteInteger("Value", 1));
  EXPECT_NO_THROW(registry.ScrWriteString("Value", "x"));
  EXPECT_EQ(registry.ScrReadInteger("Value", 10), 10);
}

// InitialiseRegistry works on the real general key; the fixture puts back
// whatever was there.
class InitialiseRegistryTest : public testing::Test {
 protected:
  // Deletes the key before each test, so every case starts with none of the seven values present.
  void SetUp() override { FKey.Delete(); }
  // The shared screen saver key rather than the private test key, because InitialiseRegistry takes
  // no path.
  TBorrowedKey FKey{"Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers"};
};

// On an empty key all seven values are created and nothing else. Mouse Corners is stored as five
// bytes with a trailing NUL, unlike the unterminated text that ScrWriteString writes.
TEST_F(InitialiseRegistryTest, EmptyKeyGetsAllSevenValues) {
  EXPECT_EQ(InitialiseRegistry(), ERROR_SUCCESS);
  EXPECT_EQ(FKey.Get("Password Delay"), (TRawValue{REG_DWORD, DwordBytes(30)}));
  EXPECT_EQ(FKey.Get("Password Delay Index"), (TRawValue{REG_DWORD, DwordBytes(0)}));
  EXPECT_EQ(FKey.Get("Mouse Threshold"), (TRawValue{REG_DWORD, DwordBytes(100)}));
  EXPECT_EQ(FKey.Get("Mouse Threshold Index"), (TRawValue{REG_DWORD, DwordBytes(1)}));
  EXPECT_EQ(FKey.Get("Mouse Corners"), (TRawValue{REG_SZ, Text("----\0", 5)}));
  EXPECT_EQ(FKey.Get("Mute Sound"), (TRawValue{REG_DWORD, DwordBytes(0)}));
  EXPECT_EQ(FKey.Get("Active Config"), (TRawValue{REG_DWORD, DwordBytes(0)}));
  EXPECT_EQ(FKey.All().size(), 7u);
}

// One stored value and what InitialiseRegistry leaves in its place.
struct InitCase {
  const char* name;
  const char* value;
  TRawValue before;
  TRawValue after;
};

class InitialiseValueTest : public InitialiseRegistryTest,
                            public testing::WithParamInterface<InitCase> {};

// Seeds one value before initialising and checks only that value afterwards; the other six are
// created around it.
TEST_P(InitialiseValueTest, KeepsOrRewritesTheValue) {
  const InitCase& c = GetParam();
  FKey.Set(c.value, c.before.Type, c.before.Data);
  EXPECT_EQ(InitialiseRegistry(), ERROR_SUCCESS);
  EXPECT_EQ(FKey.Get(c.value), c.after);
}

// Shorthand for a four-byte REG_DWORD value.
TRawValue Dword(std::uint32_t value) { return TRawValue{REG_DWORD, DwordBytes(value)}; }

// A valid DWORD is kept, but Password Delay Index keeps 1 and resets 2 or 0xFFFFFFFF to 0, and
// Mouse Threshold Index keeps 3 and resets 4 or 0xFFFFFFFF to 1. Mouse Threshold keeps even
// 0xFFFFFFFF. Mouse Corners keeps three or four letters plus a NUL, and even a DWORD, but replaces
// five letters. Values too long for a DWORD, such as five-byte or QWORD data, are rewritten with
// the default.
INSTANTIATE_TEST_SUITE_P(
    Values, InitialiseValueTest,
    testing::Values(
        InitCase{"DelayKept", "Password Delay", Dword(5), Dword(5)},
        // Its characters are no number: as unreadable as a missing value.
        InitCase{"DelayTwoDigitTextRewritten", "Password Delay", TRawValue{REG_SZ, Text("15\0", 3)},
                 Dword(30)},
        InitCase{"DelayFiveBytesRewritten", "Password Delay", TRawValue{REG_BINARY, "12345"},
                 Dword(30)},
        InitCase{"DelayQwordRewritten", "Password Delay", TRawValue{REG_QWORD, QwordBytes(5)},
                 Dword(30)},
        InitCase{"DelayIndexOneKept", "Password Delay Index", Dword(1), Dword(1)},
        InitCase{"DelayIndexTwoRewritten", "Password Delay Index", Dword(2), Dword(0)},
        InitCase{"DelayIndexMinusOneRewritten", "Password Delay Index", Dword(0xFFFFFFFF),
                 Dword(0)},
        InitCase{"DelayIndexTooLongRewritten", "Password Delay Index",
                 TRawValue{REG_BINARY, "12345"}, Dword(0)},
        InitCase{"ThresholdKept", "Mouse Threshold", Dword(0xFFFFFFFF), Dword(0xFFFFFFFF)},
        InitCase{"ThresholdIndexThreeKept", "Mouse Threshold Index", Dword(3), Dword(3)},
        InitCase{"ThresholdIndexFourRewritten", "Mouse Threshold Index", Dword(4), Dword(1)},
        InitCase{"ThresholdIndexMinusOneRewritten", "Mouse Threshold Index", Dword(0xFFFFFFFF),
                 Dword(1)},
        InitCase{"CornersFourLettersKept", "Mouse Corners", TRawValue{REG_SZ, Text("ND-P\0", 5)},
                 TRawValue{REG_SZ, Text("ND-P\0", 5)}},
        InitCase{"CornersThreeLettersKept", "Mouse Corners", TRawValue{REG_SZ, Text("NNN\0", 4)},
                 TRawValue{REG_SZ, Text("NNN\0", 4)}},
        InitCase{"CornersFiveLettersRewritten", "Mouse Corners",
                 TRawValue{REG_SZ, Text("NNNNN\0", 6)}, TRawValue{REG_SZ, Text("----\0", 5)}},
        InitCase{"CornersDwordKept", "Mouse Corners", Dword(7), Dword(7)},
        InitCase{"MuteKept", "Mute Sound", Dword(1), Dword(1)},
        InitCase{"MuteTooLongRewritten", "Mute Sound", TRawValue{REG_SZ, Text("yes\0\0", 5)},
                 Dword(0)},
        InitCase{"ActiveConfigKept", "Active Config", Dword(1), Dword(1)},
        InitCase{"ActiveConfigTooLongRewritten", "Active Config",
                 TRawValue{REG_QWORD, QwordBytes(1)}, Dword(0)}),
    [](const testing::TestParamInfo<InitCase>& info) { return info.param.name; });

// Eight values afterwards means the unrelated "Other" survives, Password Delay keeps 12, and the
// six missing values are added beside them.
TEST_F(InitialiseRegistryTest, LeavesOtherValuesAlone) {
  FKey.Set("Other", REG_SZ, "x");
  FKey.Set("Password Delay", REG_DWORD, DwordBytes(12));
  EXPECT_EQ(InitialiseRegistry(), ERROR_SUCCESS);
  EXPECT_EQ(FKey.Get("Other"), (TRawValue{REG_SZ, "x"}));
  EXPECT_EQ(FKey.Get("Password Delay"), Dword(12));
  EXPECT_EQ(FKey.All().size(), 8u);
}

}  // namespace
