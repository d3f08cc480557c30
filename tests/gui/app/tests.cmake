# The start-up tests run the built client, which hands its link over.
add_dependencies(${TMOX_TEST_TARGET} TavrinMOXClient)
