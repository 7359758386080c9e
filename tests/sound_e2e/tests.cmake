# The real client under Xvfb plays a map's music through FluidSynth's file driver; an
# in-process peer scripts the server's side.
halvora_test_folder(sound_e2e ON halvora_e2e_support halvora_sound)
