# Copies the generated property lists and a few pictures into the fuzz corpora.
file(GLOB_RECURSE plists ${RESOURCES}/*.plist)
file(GLOB_RECURSE pictures ${RESOURCES}/res/*.png ${RESOURCES}/brick/color_0.png)
file(MAKE_DIRECTORY ${OUT}/plist_corpus ${OUT}/image_corpus)
file(COPY ${plists} DESTINATION ${OUT}/plist_corpus)
list(SUBLIST pictures 0 6 small_set)
file(COPY ${small_set} DESTINATION ${OUT}/image_corpus)
