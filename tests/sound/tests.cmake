# Background music against the real synthesizer, rendered to a file by FluidSynth's file driver.
halvora_test_folder(sound ON halvora_sound Qt6::Test Qt6::Widgets)
