// Fields and numbers cut from any text: the rules every reader relies on hold
// for every input, and nothing reads outside the text.
#include "shell/text_fields.h"
#include "support/fuzz_support.h"

namespace {

bool IsTrimmedByte(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Decisions take(data, size);
    // Separators of one to four characters, taken from the input itself.
    const int separatorLength = take.Between(1, 4);
    std::string separator;
    for (int i = 0; i < separatorLength; ++i) separator += static_cast<char>(take.Byte());
    const std::string text = take.Rest();

    const std::string trimmed = Trim(text);
    if (Trim(trimmed) != trimmed) fuzzing::Finding("Trim is not idempotent");
    if (!trimmed.empty() && (IsTrimmedByte(trimmed.front()) || IsTrimmedByte(trimmed.back())))
        fuzzing::Finding("Trim left a control character at an end");
    if (UpperCase(text).size() != text.size()) fuzzing::Finding("UpperCase changed the length");

    if (TextField(text, separator, 0) != TextField(text, separator, 1))
        fuzzing::Finding("field 0 differs from field 1");
    if (TextField(text, separator, -5) != TextField(text, separator, 1))
        fuzzing::Finding("a negative field differs from field 1");
    // Walk the fields up to the end marker; every field is a piece of the trimmed text.
    for (int n = 1; n <= 64; ++n) {
        const std::string field = TextField(text, separator, n);
        if (field == "-+-") break;
        if (trimmed.find(field) == std::string::npos) fuzzing::Finding("a field that is not in the text");
    }
    TextField(text, separator, 1 << 30);  // a huge field number from a file costs nothing

    TextToInt(text);
    TextToLong(text);
    HexToInt(text);
    for (const std::string& piece : {separator, trimmed}) {
        if (TextToInt(piece) != static_cast<int32_t>(TextToLong(piece)))
            fuzzing::Finding("TextToInt is not TextToLong cut to 32 bits");
    }
    const std::string key = IniKey(text);
    if (key != UpperCase(key)) fuzzing::Finding("IniKey is not upper case");
    IniValue(text);
    return 0;
}
