#pragma once
// Reading values out of server responses.
//
// Every value is taken as its JSON text with all leading and trailing double
// quotes removed, then parsed as the type the caller needs. A number may
// therefore arrive as a JSON number or as a JSON string ("3000" and 3000 read
// the same). A missing member or text that does not parse yields nullopt and
// one log line naming the key; callers skip whatever needed the value.
//
// Money is read as a double (not a 32-bit float) so cents survive above a
// million.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/doc.h"
#include "platform/json/json.h"

namespace jv {

// The JSON text of a value with surrounding quotes trimmed: strings give their
// content, numbers and bools their literal, objects and arrays their dump.
std::string Text(const Json& v);
std::string TrimQuotes(std::string_view s);

std::optional<bool> ParseBool(std::string_view s);
std::optional<int32_t> ParseInt(std::string_view s);
std::optional<int64_t> ParseInt64(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);

// Member access on an object. `where` names the handler in the log line.
// Each reader takes the data as a tree (Json) or as an indexed text (Ref,
// what the socket delivers); both read the same values.
const Json* Member(const Json& obj, std::string_view key);
Ref Member(const Ref& obj, std::string_view key);
std::optional<std::string> Str(const Json& obj, std::string_view key, std::string_view where = {});
std::optional<std::string> Str(const Ref& obj, std::string_view key, std::string_view where = {});
std::optional<bool> Bool(const Json& obj, std::string_view key, std::string_view where = {});
std::optional<bool> Bool(const Ref& obj, std::string_view key, std::string_view where = {});
std::optional<int32_t> Int(const Json& obj, std::string_view key, std::string_view where = {});
std::optional<int32_t> Int(const Ref& obj, std::string_view key, std::string_view where = {});
std::optional<float> Float(const Json& obj, std::string_view key, std::string_view where = {});
std::optional<float> Float(const Ref& obj, std::string_view key, std::string_view where = {});
std::optional<double> Money(const Json& obj, std::string_view key, std::string_view where = {});
std::optional<double> Money(const Ref& obj, std::string_view key, std::string_view where = {});
// An object or array member; a string holding JSON is parsed.
std::optional<Json> Obj(const Json& obj, std::string_view key, std::string_view where = {});
std::optional<Json> Obj(const Ref& obj, std::string_view key, std::string_view where = {});
std::optional<Json> Arr(const Json& obj, std::string_view key, std::string_view where = {});
std::optional<Json> Arr(const Ref& obj, std::string_view key, std::string_view where = {});

// Quiet variants for optional fields: no log line when absent.
std::string StrOr(const Json& obj, std::string_view key, std::string fallback = {});
std::string StrOr(const Ref& obj, std::string_view key, std::string fallback = {});
int32_t IntOr(const Json& obj, std::string_view key, int32_t fallback = 0);
int32_t IntOr(const Ref& obj, std::string_view key, int32_t fallback = 0);
double MoneyOr(const Json& obj, std::string_view key, double fallback = 0.0);
double MoneyOr(const Ref& obj, std::string_view key, double fallback = 0.0);
bool BoolOr(const Json& obj, std::string_view key, bool fallback = false);
bool BoolOr(const Ref& obj, std::string_view key, bool fallback = false);

// "n2": group separators and two decimals (1234.5 -> "1,234.50").
std::string FormatN2(double v);
// Shortest decimal text that reads back to the same float ("1.5", "2").
std::string ShortestFloat(float v);

}  // namespace jv
