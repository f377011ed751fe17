#pragma once
// A small JSON text builder: commas and nesting are handled here, values are appended in order.
// Numbers are written in the shortest form that reads back as the same double; non-finite
// numbers become null. Strings are UTF-8 and escaped as JSON requires.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

std::string JsonQuote(std::string_view utf8);
std::string JsonNumber(double value);

class JsonBuilder {
 public:
  JsonBuilder& BeginObject();
  JsonBuilder& EndObject();
  JsonBuilder& BeginArray();
  JsonBuilder& EndArray();
  // The key of the next value inside an object.
  JsonBuilder& Key(std::string_view key);
  JsonBuilder& String(std::string_view utf8);
  JsonBuilder& Number(double value);
  JsonBuilder& Int(std::int64_t value);
  JsonBuilder& Bool(bool value);
  JsonBuilder& Null();
  // Appends already formed JSON text as one value.
  JsonBuilder& Raw(std::string_view json);
  const std::string& Text() const { return out_; }

 private:
  void BeforeValue();
  std::string out_;
  std::vector<bool> first_;
  bool afterKey_ = false;
};

}  // namespace hostsim
