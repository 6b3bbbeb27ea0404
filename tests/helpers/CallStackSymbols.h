#pragma once

#include <juce_core/juce_core.h>

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <vector>

/** Names the functions behind raw return addresses, for tests that look at call stacks: the
    module from the dynamic linker (dladdr), the function from the module's own symbol table,
    read once per module with binutils' nm, which also names the static functions that the
    dynamic symbol table leaves out. */
class CallStackSymbols
{
public:
    struct Frame
    {
        juce::String module;   // file name of the module, empty when unknown
        juce::String function; // demangled, empty when unknown
    };

    Frame describe (void* returnAddress)
    {
        Dl_info info {};
        // A return address points past its call: look up the call itself.
        const auto address = reinterpret_cast<juce::uint64> (returnAddress) - 1;
        if (dladdr (reinterpret_cast<void*> (address), &info) == 0 || info.dli_fname == nullptr)
            return {};

        const juce::String name (info.dli_fname);
        const auto file = name.isEmpty() ? juce::File ("/proc/self/exe")
                                         : juce::File::getCurrentWorkingDirectory().getChildFile (name);
        const auto offset = address - reinterpret_cast<juce::uint64> (info.dli_fbase);
        const auto& table = tableFor (file.getFullPathName());

        auto next = std::upper_bound (table.begin(), table.end(), offset,
                                      [] (juce::uint64 value, const Symbol& s) { return value < s.start; });
        if (next == table.begin())
            return {file.getFileName(), {}};
        const auto& symbol = *(next - 1);
        if (symbol.size != 0 && offset >= symbol.start + symbol.size)
            return {file.getFileName(), {}};
        return {file.getFileName(), symbol.name};
    }

private:
    struct Symbol
    {
        juce::uint64 start = 0, size = 0;
        juce::String name;
    };

    const std::vector<Symbol>& tableFor (const juce::String& path)
    {
        auto found = tables.find (path);
        if (found != tables.end())
            return found->second;

        std::vector<Symbol> table;
        juce::ChildProcess nm;
        if (nm.start (juce::StringArray {"nm", "-C", "-S", "--defined-only", path}))
        {
            for (const auto& line : juce::StringArray::fromLines (nm.readAllProcessOutput()))
            {
                // "start [size] type name", the name possibly holding blanks.
                auto tokens = juce::StringArray::fromTokens (line, " ", {});
                if (tokens.size() < 3)
                    continue;
                Symbol symbol;
                symbol.start = (juce::uint64) tokens[0].getHexValue64();
                int typeIndex = 1;
                if (tokens[1].length() > 1)
                {
                    symbol.size = (juce::uint64) tokens[1].getHexValue64();
                    typeIndex = 2;
                }
                if (!juce::String ("tTwW").containsChar (tokens[typeIndex][0]))
                    continue; // code only
                tokens.removeRange (0, typeIndex + 1);
                symbol.name = tokens.joinIntoString (" ");
                table.push_back (symbol);
            }
        }
        std::sort (table.begin(), table.end(),
                   [] (const Symbol& a, const Symbol& b) { return a.start < b.start; });
        return tables.emplace (path, std::move (table)).first->second;
    }

    std::map<juce::String, std::vector<Symbol>> tables;
};
