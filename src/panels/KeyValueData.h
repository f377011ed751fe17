#pragma once
// The data of an incoming panel event: the bare word "closePanel" or a run of pairs
// "<key>K</key>" ... "<value>V</value>". Keys and values are taken byte for byte (UTF-8, not
// trimmed, no entity or escape decoding); text outside the tags is ignored.

#include <map>
#include <string>

// Key -> value, keys in ascending order of their bytes taken as unsigned (std::string's order),
// which is the order every panel handler visits them in.
using KeyValueMap = std::map<std::string, std::string>;

// Adds one entry per complete pair of data (ending at its first zero byte; null is empty) to map;
// a key met again, here or in an earlier call, takes the later value. Each pair is found by plain
// byte searches from where the previous one ended: "<key>", the next "</key>", the next "<value>"
// after it, the next "</value>". Reading stops at the first of these that is missing; the pairs
// read before it stay.
void ParseKeyValueData(const char* data, KeyValueMap& map);
