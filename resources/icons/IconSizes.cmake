# The sizes, in pixels, of the rendered icon images (quorlin-<size>.png). render-icons.sh reads this
# list too, so a size is added or removed here only.
set(QUORLIN_ICON_SIZES 16 24 32 48 64 128 256)

# Compiles the icon images into a target as the resources ":/icons/quorlin-<size>.png".
function(quorlin_add_icon_resources target)
    set(files)
    foreach(size ${QUORLIN_ICON_SIZES})
        list(APPEND files ${PROJECT_SOURCE_DIR}/resources/icons/quorlin-${size}.png)
    endforeach()
    qt_add_resources(${target} quorlin_icons PREFIX /icons BASE ${PROJECT_SOURCE_DIR}/resources/icons FILES ${files})
endfunction()
