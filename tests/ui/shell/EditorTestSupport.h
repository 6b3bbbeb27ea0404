#pragma once

#include "OfflineHome.h"
#include "RecordingDesktopServices.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/SavePresetDialog.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

/** A processor prepared at 48 kHz in an offline home, and editors opened on it. Message thread. */
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetKeyboardShortcutsEnabledCache();
        processor = std::make_unique<TessarinAudioProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        resetKeyboardShortcutsEnabledCache();
    }

    /** Writes settings as a previous session (or the preferences) would have left them. */
    static void storeSettings (std::initializer_list<std::pair<const char*, juce::var>> values)
    {
        auto access = SettingsStore::open();
        ASSERT_TRUE (access);
        for (const auto& [key, value] : values)
            access->setValue (key, value);
        access->saveIfNeeded();
    }

    static juce::var storedSetting (const char* key)
    {
        auto access = SettingsStore::open();
        return access && access->containsKey (key) ? juce::var (access->getValue (key)) : juce::var();
    }

    /** A new editor whose web pages and revealed files go to `desktop`, never to a browser or
        a file manager. */
    TessarinAudioProcessorEditor& openEditor()
    {
        editor = std::make_unique<TessarinAudioProcessorEditor> (*processor);
        editor->setDesktopServices (desktop);
        return *editor;
    }

    /** A key as Linux delivers it: letters in lower case, Shift+digit as the symbol. */
    bool press (int code, juce::ModifierKeys modifiers = {})
    {
        return editor->keyPressed (juce::KeyPress (code, modifiers, (juce::juce_wchar) code), editor.get());
    }

    bool pressKey (const juce::KeyPress& key) { return editor->keyPressed (key, editor.get()); }

    OfflineHome home;
    RecordingDesktopServices desktop;
    std::unique_ptr<TessarinAudioProcessor> processor;
    std::unique_ptr<TessarinAudioProcessorEditor> editor;
};
