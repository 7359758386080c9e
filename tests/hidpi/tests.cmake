# The play screen on a high-DPI display: a private Xvfb with QT_SCALE_FACTOR, read back as the
# X server holds it.
halvora_test_folder(hidpi ON halvora_game Qt6::Test)
