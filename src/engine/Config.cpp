/*
 * Reads and writes single values in the "config" store, with typed reads converted through Data.
 * Writes reach the store at once, and the flush waits while a Batch is alive.
 */
#include "engine/Config.h"

#include "engine/Data.h"

host::Value Config::getConfig(const std::string& key, const host::Value& def) {
    host::KeyValueStore& store = host::KeyValueStore::getLocal("config");
    host::Value v = store.get(key);
    if (std::holds_alternative<std::monostate>(v)) return def;
    return v;
}

namespace {
// Counts live batches so that nested ones flush once: ending an inner batch takes it from 2 to 1,
// and the flush comes at 0.
int batchDepth = 0;
}

void Config::setConfig(const std::string& key, const host::Value& value) {
    host::KeyValueStore& store = host::KeyValueStore::getLocal("config");
    store.set(key, Data::clone(value));
    if (batchDepth == 0) store.flush();
}

Config::Batch::Batch() { ++batchDepth; }

Config::Batch::~Batch() {
    if (--batchDepth == 0) host::KeyValueStore::getLocal("config").flush();
}

int64_t Config::getInt(const std::string& key, const host::Value& def) { return Data::toInt(getConfig(key, def)); }

bool Config::getFlag(const std::string& key, const host::Value& def) {
    const host::Value v = getConfig(key, def);
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    // Text other than empty, "false" and "0" counts as true, so "1" is true and so is "no".
    if (const auto* s = std::get_if<std::string>(&v)) return !s->empty() && *s != "false" && *s != "0";
    return Data::toNumber(v) != 0;
}

std::string Config::levelKey(const std::string& prefix, int64_t level) { return prefix + std::to_string(level); }
