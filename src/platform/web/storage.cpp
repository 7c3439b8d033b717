/*
 * Keeps records as text in the page's storage, passing strings between C++ and JavaScript. Reading
 * and writing both check the name before the page is asked.
 */
#include <emscripten.h>

#include <cstdlib>

#include "platform/record_text.h"
#include "platform/web/web_backend.h"

// The extra byte is for the closing zero. The block comes from `_malloc` and the caller frees it;
// 0 means no entry.
EM_JS(char*, br_storage_read, (const char* name), {
    const text = Module.br.storageRead(UTF8ToString(name));
    if (text === null) return 0;
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(int, br_storage_write, (const char* name, const char* text), {
    return Module.br.storageWrite(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
});

namespace brindova {

Record WebStorage::read(const std::string& name) {
    // A refused name and a missing entry both give an empty record, so callers cannot tell them
    // apart.
    if (!isRecordWord(name)) return {};
    char* raw = br_storage_read(name.c_str());
    if (raw == nullptr) return {};
    const std::string text(raw);
    std::free(raw);
    return readRecordText(text);
}

bool WebStorage::flush(const std::string& name, const Record& record) {
    const std::optional<std::string> text = recordText(record);
    if (!isRecordWord(name) || !text) return false;
    // One setItem: the browser keeps the old value or the new one, never half of either.
    if (br_storage_write(name.c_str(), text->c_str()) == 0) return false;
    // Reached only once the page has reported the write done, so a failed one is not logged here.
    logRecord(log_, name, record);
    return true;
}

}  // namespace brindova
