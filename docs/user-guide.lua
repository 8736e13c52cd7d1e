-- Pandoc filter for the user guide shipped with the programs (cmake/UserGuide.cmake): a link to
-- another document of the source tree (the README) leads nowhere beside the installed guide, so
-- it becomes its text. Links within the guide and to the web stay.
function Link(link)
  if link.target:match("^#") or link.target:match("^%a[%w+.-]*:") then
    return link
  end
  return link.content
end
