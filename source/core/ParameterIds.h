#pragma once

/** Ids of the 13 host parameters, as hosts store them in projects and automation: never rename
    one. Shared by the processor, its parameter listener and the editor's controls. */
namespace ParameterIds
{
inline constexpr const char* gain = "gain";
inline constexpr const char* dryWet = "dryWet";
inline constexpr const char* bypass = "bypass";
inline constexpr const char* outputPrimaryEnable = "outputPrimaryEnable";
inline constexpr const char* outputSecondaryEnable = "outputSecondaryEnable";
inline constexpr const char* transientLength = "transientLength";
inline constexpr const char* testSignalEnable = "testSignalEnable";
inline constexpr const char* testSignalType = "testSignalType";
inline constexpr const char* testSignalFreq = "testSignalFreq";
inline constexpr const char* testSignalLevelDb = "testSignalLevelDb";
inline constexpr const char* testSignalStereoMode = "testSignalStereoMode";
inline constexpr const char* testSignalSweepRate = "testSignalSweepRate";
inline constexpr const char* testSignalDcOffset = "testSignalDcOffset";

/** The six that drive the processing chain, in the parameter listener's routing order. */
inline constexpr const char* processing[] {
    gain, dryWet, bypass, outputPrimaryEnable, outputSecondaryEnable, transientLength};

/** The seven of the test signal, which the block callback reads every block. */
inline constexpr const char* testSignal[] {testSignalEnable,  testSignalType,       testSignalFreq,
                                           testSignalLevelDb, testSignalStereoMode, testSignalSweepRate,
                                           testSignalDcOffset};
} // namespace ParameterIds
